// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine's thread counts follow the CPUs the process may use, not the
// machine's: a program pinned with taskset must not start a thread a core.
#include <gtest/gtest.h>

#include <set>

#include "calc/cancellation.h"
#include "calc/convergence.h"
#include "calc/cpu_count.h"

#if defined(__linux__)
#include <sched.h>
#endif
#if ZARVEL_THREADS
#include <mutex>
#include <thread>
#endif

namespace zarvel {
namespace {

#if defined(__linux__)
// Runs the test on the CPUs of `set` only, and puts the old mask back after it.
class PinnedToCpus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0); }
    void TearDown() override { sched_setaffinity(0, sizeof saved_, &saved_); }

    // The first `n` CPUs of the saved mask; false when it has fewer.
    bool PinTo(int n) {
        cpu_set_t set;
        CPU_ZERO(&set);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &set);
                ++taken;
            }
        }
        return taken == n && sched_setaffinity(0, sizeof set, &set) == 0;
    }
    int SavedCount() const { return CPU_COUNT(&saved_); }

private:
    cpu_set_t saved_;
};

TEST_F(PinnedToCpus, CountIsTheAffinityMasks) {
    EXPECT_EQ(UsableCpuCount(), SavedCount());
    ASSERT_TRUE(PinTo(1));
    EXPECT_EQ(UsableCpuCount(), 1);
    if (SavedCount() >= 2) {
        ASSERT_TRUE(PinTo(2));
        EXPECT_EQ(UsableCpuCount(), 2);
    }
}

#if ZARVEL_THREADS
// "Every CPU" of a series pinned to one CPU is one worker: every row comes
// from the same thread.
TEST_F(PinnedToCpus, SeriesOnOneCpuRunsOneWorker) {
    ASSERT_TRUE(PinTo(1));
    std::mutex mutex;
    std::set<std::thread::id> workers;
    ASSERT_TRUE(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 8, 0, {}, [&](const ConvergenceRow&) {
        const std::lock_guard lock(mutex);
        workers.insert(std::this_thread::get_id());
    }));
    EXPECT_EQ(workers.size(), 1u);
}
#endif
#endif

TEST(UsableCpuCount, AtLeastOne) { EXPECT_GE(UsableCpuCount(), 1); }

}  // namespace
}  // namespace zarvel
