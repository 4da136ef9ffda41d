// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ejection_walk.h"

#include <limits>
#include <stdexcept>

#include "calc/ejection_step.h"
#include "calc/refusal.h"

namespace zarvel {
namespace {

// Runs until the run ends, checking `stop` every few thousand steps; nothing
// when it was requested first.
template <class Visit>
std::optional<EjectionOutcome> AdvanceToEnd(detail::Stepper& run, const Cancellation& stop, Visit&& visit) {
    std::optional<EjectionOutcome> ended;
    if (!stop.StopPossible()) {
        detail::Advance(run, detail::Unlimited{}, ended, visit);
        return ended;
    }
    for (;;) {
        if (stop.StopRequested()) return std::nullopt;
        // Only AtLimit goes round again, with `run` carrying speed, mass and count into the next
        // slice: limits 4096, 8192 and so on from a count of 0. After ByVisitor `ended` is still
        // empty, so the caller gets nothing.
        if (detail::Advance(run, run.count + detail::StopCheckSteps, ended, visit) != detail::Pause::AtLimit) {
            return ended;
        }
    }
}

}  // namespace

namespace detail {

Pause AdvanceUpTo(Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended) {
    return Advance(run, limit, ended, NoVisit{});
}

}  // namespace detail

std::optional<EjectionOutcome> WalkEjections(const EjectionInput& input, float targetSpeed,
                                             const std::function<bool(const EjectionState&)>& visit,
                                             Cancellation stop) {
    if (stop.StopRequested()) return std::nullopt;
    // Advance visits only after a completed step, so state 0 is handed out here, ahead of Start:
    // even a run that Start ends at once shows its first state.
    if (!visit(detail::StateOf(input.PortionMass, input.StartSpeed, input.ShipMass, 0))) return std::nullopt;
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    const float portion = input.PortionMass;
    return AdvanceToEnd(run, stop, [&](float speed, float mass, std::int64_t count) {
        return visit(detail::StateOf(portion, speed, mass, count));
    });
}

std::optional<EjectionOutcome> RunEjections(const EjectionInput& input, float targetSpeed, Cancellation stop) {
    if (stop.StopRequested()) return std::nullopt;
    if (!stop.StopPossible()) return RunEjections(input, targetSpeed);
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    return detail::AdvanceUntilStopped(run, [&] { return stop.StopRequested(); });
}

EjectionRun::EjectionRun(const EjectionInput& input, float targetSpeed)
    : input_(input), targetSpeed_(targetSpeed), speed_(input.StartSpeed), mass_(input.ShipMass) {
    detail::Stepper run;
    // Only an early outcome is kept; the stepper is dropped and rebuilt by each Advance. A start
    // speed already above the target does not end the run here: Done() stays false until Advance
    // is called, and Advance(0) is enough.
    ended_ = detail::Start(input, targetSpeed, run);
}

EjectionState EjectionRun::state() const { return detail::StateOf(input_.PortionMass, speed_, mass_, count_); }

bool EjectionRun::Advance(std::int64_t maxSteps) {
    // Reached tests for equality, so a limit behind count_ would never be met and the slice would
    // run on to the end of the run.
    if (maxSteps < 0) detail::Refuse<std::invalid_argument>("EjectionRun::Advance: a negative number of steps");
    if (ended_) return true;
    // Resume gives back the very step Start prepared: u × m is worked out
    // the same way each time.
    detail::Stepper run = detail::Resume(input_, targetSpeed_, speed_, mass_, count_);
    // No run comes near 2^63 ejections: the largest count is no limit at all.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Comparing with the room left keeps the sum from overflowing: at count 4096, 100 more steps
    // give the limit 4196, while the largest maxSteps gives `most`.
    detail::AdvanceUpTo(run, maxSteps > most - count_ ? most : count_ + maxSteps, ended_);
    // Copied back after a pause and after the end alike, since state() and the next Resume read
    // these fields.
    speed_ = run.speed;
    mass_ = run.mass;
    count_ = run.count;
    return ended_.has_value();
}

}  // namespace zarvel
