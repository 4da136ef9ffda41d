// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a long stretch of a recorded run state by state without holding
// it: the states come in runs of StateReadRun, each replayed once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/cancellation.h"
#include "calc/recorded_run.h"

namespace zarvel {

// States are read in runs of this many: long enough that the replay from a
// checkpoint is paid rarely, short enough to stay in the cache.
inline constexpr std::int64_t StateReadRun = 1 << 16;

// Reads the states first … last in runs, handing each to `visit`; stops early
// when `visit` returns false. Gives false when `stop` was requested first.
template <class Visit>
bool ForEachState(const RecordedRun& run, std::int64_t first, std::int64_t last, Cancellation stop, Visit visit) {
    if (last < first) {
        return !stop.StopRequested();
    }
    std::vector<EjectionState> states(static_cast<std::size_t>(std::min(StateReadRun, last - first + 1)));
    for (std::int64_t from = first; from <= last; from += StateReadRun) {
        if (stop.StopRequested()) {
            return false;
        }
        const auto span = std::min(StateReadRun, last - from + 1);
        run.States(from, std::span(states.data(), static_cast<std::size_t>(span)));
        for (std::int64_t i = 0; i < span; ++i) {
            if (!visit(states[static_cast<std::size_t>(i)])) {
                return true;
            }
        }
    }
    return true;
}

}  // namespace zarvel
