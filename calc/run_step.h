// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One ejection of a recorded run as a pupil follows it: the ship before the
// throw, the gain the throw gives, and the ship after it, with the very bits
// the run had. Found from the recording's nearest checkpoint, so that a step
// near the end of a 30 M-step run costs what a step of a short run costs.
// Plain C++ with no Qt.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"

namespace zarvel {

struct RunStep {
    // Which ejection: 1 … the run's count.
    std::int64_t Number;
    // The state before the ejection (after Number − 1) and after it.
    EjectionState Before;
    EjectionState After;
    // The gain u·m/M the step added, M the mass before: u × m is exact in
    // double and the quotient is rounded once, as the step computes it; the
    // speed after is this plus the speed before, rounded to single.
    double Gain;
};

// Ejection `number` of the run; nothing outside 1 … run.count(), and so
// nothing at all for a run that ended before its first ejection.
std::optional<RunStep> StepOfRun(const RecordedRun& run, std::int64_t number);

// The ejection `number` moves to when the pupil asks for `delta` more (a
// negative delta goes back), kept within 1 … count; 0 for a run without an
// ejection. The counts never wrap, however large the delta.
std::int64_t MovedStep(std::int64_t number, std::int64_t delta, std::int64_t count);

}  // namespace zarvel
