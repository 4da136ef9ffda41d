// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series: its rows are RunEjections with halved portions,
// it stops when asked, and a row handler's error reaches the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/convergence.h"
#include "calc/tests/state_checks.h"
#include "calc/tests/stop_request.h"

namespace zarvel {
namespace {

TEST(Convergence, RowsAreRunEjectionsWithHalvedPortions) {
    const EjectionInput in{1000, 0, 1, 3000};
    std::mutex mutex;
    std::map<int, ConvergenceRow> rows;
    ASSERT_TRUE(RunConvergence(in, EscapeSpeed, 15, 3, {}, [&](const ConvergenceRow& row) {
        const std::lock_guard lock(mutex);
        rows.emplace(row.K, row);
    }));
    ASSERT_EQ(rows.size(), 16u);
    for (const auto& [k, row] : rows) {
        SCOPED_TRACE("K = " + std::to_string(k));
        EXPECT_EQ(row.Portion, std::ldexp(1.0f, -k));
        const EjectionInput halved{1000, 0, row.Portion, 3000};
        EXPECT_TRUE(SameOutcome(row.Outcome, RunEjections(halved, EscapeSpeed)));
        const auto continuous = ContinuousSpeedAt(halved, row.Outcome.state.ShipMass);
        ASSERT_TRUE(row.ContinuousSpeed.Value);
        EXPECT_EQ(*row.ContinuousSpeed.Value, *continuous.Value);
        ASSERT_TRUE(row.Gap.Value);
        EXPECT_EQ(*row.Gap.Value, *ContinuousGapAt(halved, row.Outcome.state.ShipMass, row.Outcome.state.Speed).Value);
        EXPECT_NEAR(*row.Gap.Value, *continuous.Value - row.Outcome.state.Speed, 1e-9);
    }
    // m/2^10 puts the program above the continuous ship.
    EXPECT_NEAR(*rows.at(10).Gap.Value, -0.13, 0.01);
    // From m/2^15 on the runs never reach the target.
    EXPECT_FALSE(rows.at(14).Outcome.fault);
    EXPECT_EQ(rows.at(15).Outcome.fault, CalcFault::TargetUnreachable);
}

// Each row carries exact arithmetic on its own single inputs and its marks;
// on the textbook series the program's gap strays from the exact one from
// m/2^8 on, and the portion falls below the spacing at 1000 kg from m/2^15.
TEST(Convergence, RowsCarryExactArithmeticAndMarks) {
    const EjectionInput in{1000, 0, 1, 3000};
    std::mutex mutex;
    std::vector<ConvergenceRow> rows;
    ASSERT_TRUE(RunConvergence(in, EscapeSpeed, 16, 0, {}, [&](const ConvergenceRow& row) {
        const std::lock_guard lock(mutex);
        rows.push_back(row);
    }));
    ASSERT_EQ(rows.size(), 17u);
    for (const ConvergenceRow& row : rows) {
        SCOPED_TRACE("K = " + std::to_string(row.K));
        const EjectionInput halved{1000, 0, row.Portion, 3000};
        const ExactPass exact = PassInExactArithmetic(halved, EscapeSpeed);
        ASSERT_TRUE(row.Exact.Count.Value);
        EXPECT_EQ(*row.Exact.Count.Value, *exact.Count.Value);
        EXPECT_EQ(*row.Exact.Speed.Value, *exact.Speed.Value);
        EXPECT_EQ(*row.Exact.Gap.Value, *exact.Gap.Value);
        EXPECT_EQ(row.Marks, MarkConvergenceRow(1000, row.Portion, row.Gap, row.Exact.Gap));
        EXPECT_EQ(row.Marks.GapStrays, row.K >= 8);
        EXPECT_EQ(row.Marks.PortionBelowSpacing, row.K >= 15);
    }
    EXPECT_EQ(PrecisionDecidesFrom(rows), 8);
    // Rows that single precision has not reached yet: no such portion.
    std::vector<ConvergenceRow> clean;
    for (const ConvergenceRow& row : rows) {
        if (row.K < 8) clean.push_back(row);
    }
    ASSERT_EQ(clean.size(), 8u);
    EXPECT_EQ(PrecisionDecidesFrom(clean), std::nullopt);
    EXPECT_EQ(PrecisionDecidesFrom({}), std::nullopt);
}

// However many workers share the rows out, each row comes once; one worker
// hands them over from K = 0 up, so a caller that shows them as they come
// shows them in order.
TEST(Convergence, EveryRowOnceWhateverTheWorkers) {
    struct Case {
        int maxK;
        int threads;
    };
    const Case cases[] = {{0, 1}, {0, 4}, {1, 2}, {8, 1}, {8, 2}, {8, 3}, {8, 9}, {8, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("K up to " + std::to_string(c.maxK) + " on " + std::to_string(c.threads) + " threads");
        std::mutex mutex;
        std::vector<int> arrived;
        ASSERT_TRUE(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, c.maxK, c.threads, {},
                                   [&](const ConvergenceRow& row) {
                                       const std::lock_guard lock(mutex);
                                       arrived.push_back(row.K);
                                   }));
        std::vector<int> sorted = arrived;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> every(static_cast<std::size_t>(c.maxK) + 1);
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(sorted, every);
        if (c.threads == 1) EXPECT_EQ(arrived, every);
    }
}

class Stops : public ::testing::TestWithParam<StopKind> {};

TEST_P(Stops, ConvergenceWhenCancelledFromTheFirstRow) {
    // Rows of some 8 million steps each: the stop must come long before the end.
    const EjectionInput in{1000, 0, 3.0517578125e-05f, 3000};
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        StopRequest stop(GetParam());
        std::atomic<int> rows{0};
        const bool complete = RunConvergence(in, EscapeSpeed, 20, threads, stop.cancellation(),
                                             [&](const ConvergenceRow&) {
                                                 ++rows;
                                                 stop.Request();
                                             });
        EXPECT_FALSE(complete);
        EXPECT_LT(rows.load(), 21);
    }
}

TEST(Convergence, EveryCoreByDefaultAndAHandlersErrorReachesTheCaller) {
    std::atomic<int> rows{0};
    EXPECT_TRUE(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 6, 0, {}, [&](const ConvergenceRow&) { ++rows; }));
    EXPECT_EQ(rows.load(), 7);
#if defined(__cpp_exceptions)
    EXPECT_THROW(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 6, 2, {},
                                [](const ConvergenceRow&) { throw std::runtime_error("handler"); }),
                 std::runtime_error);
#endif
}

#if defined(__cpp_exceptions)
TEST(Convergence, RefusesKPast20) {
    EXPECT_THROW(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 21, 1, {}, [](const ConvergenceRow&) {}),
                 std::invalid_argument);
}
#endif

INSTANTIATE_TEST_SUITE_P(Kinds, Stops, ::testing::ValuesIn(StopKinds()),
                         [](const auto& info) { return std::string(StopKindName(info.param)); });

}  // namespace
}  // namespace zarvel
