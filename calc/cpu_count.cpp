// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/cpu_count.h"

#include "calc/cancellation.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <bit>
#elif defined(__linux__)
#include <sched.h>
#endif

#if ZARVEL_THREADS
#include <thread>
#endif

namespace zarvel {

// Takes the count from the platform's affinity mask where one can be read, then from the standard
// library if threads are built in, and ends at 1, so the result is never zero.
int UsableCpuCount() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // The call can succeed with a zero mask when the process spans several processor groups; that
    // case falls through.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return std::popcount(static_cast<unsigned long long>(process));
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    // More CPUs than a cpu_set_t holds (1024): the count below stands for them.
#endif
#if ZARVEL_THREADS
    const unsigned cores = std::thread::hardware_concurrency();
    // Zero here means the library could not tell.
    if (cores > 0) return static_cast<int>(cores);
#endif
    return 1;
}

}  // namespace zarvel
