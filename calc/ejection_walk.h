// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run step by step: every state handed to a visitor, a run that gives up
// when asked, and a run in slices of a bounded number of steps for a caller
// with no thread to spare. Plain C++ with no Qt; the arithmetic of a step is
// RunEjections' own, so every form ends at the very same bits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "calc/cancellation.h"
#include "calc/ejection.h"

namespace zarvel {

// The ship after `Count` ejections: the very speed and mass bits RunEjections
// had after that many steps, and the gas thrown out so far as GasMass is
// computed (m × Count rounded once to single).
struct EjectionState {
    std::int64_t Count;
    float Speed;
    float ShipMass;
    float GasMass;
};

// Steps through a run from the start, handing every state (0, 1, … count) to
// `visit` as it is reached, without keeping any. `visit` returns false to
// stop early. Gives the run's outcome, or nothing when `stop` was requested or
// `visit` stopped it. Memory stays flat however long the run is.
std::optional<EjectionOutcome> WalkEjections(const EjectionInput& input, float targetSpeed,
                                             const std::function<bool(const EjectionState&)>& visit,
                                             Cancellation stop = {});

// RunEjections that gives up when `stop` is requested (then nothing).
std::optional<EjectionOutcome> RunEjections(const EjectionInput& input, float targetSpeed, Cancellation stop);

// RunEjections in slices: each Advance runs at most so many more ejections
// and returns, so that a single-threaded caller can do its own work between
// two slices; however the run is cut, it ends at RunEjections' outcome.
class EjectionRun {
public:
    EjectionRun(const EjectionInput& input, float targetSpeed);

    // Runs up to `maxSteps` (>= 0) more ejections; true once the run has
    // ended, and from then on without doing anything.
    bool Advance(std::int64_t maxSteps);
    bool Done() const { return ended_.has_value(); }
    // The ejections done so far.
    std::int64_t count() const { return count_; }
    // The state reached so far, the very one a walk hands out at this count
    // (after the run has ended, its last state).
    EjectionState state() const;
    // The run's outcome, once Done().
    const EjectionOutcome& outcome() const { return *ended_; }

private:
    EjectionInput input_;
    float targetSpeed_;
    float speed_;
    float mass_;
    std::int64_t count_ = 0;
    std::optional<EjectionOutcome> ended_;
};

}  // namespace zarvel
