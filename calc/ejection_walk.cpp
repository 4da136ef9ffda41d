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
std::optional<EjectionOutcome> AdvanceToEnd(detail::Stepper& run, const Cancellation& stop, Visit&& visit,
                                            bool& visitorStopped) {
    std::optional<EjectionOutcome> ended;
    visitorStopped = false;
    if (!stop.StopPossible()) {
        if (detail::Advance(run, detail::Unlimited{}, ended, visit) == detail::Pause::ByVisitor) {
            visitorStopped = true;
        }
        return ended;
    }
    for (;;) {
        if (stop.StopRequested()) return std::nullopt;
        const detail::Pause pause = detail::Advance(run, run.count + detail::StopCheckSteps, ended, visit);
        if (pause == detail::Pause::Ended) return ended;
        if (pause == detail::Pause::ByVisitor) {
            visitorStopped = true;
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<EjectionOutcome> WalkEjections(const EjectionInput& input, float targetSpeed,
                                             const std::function<bool(const EjectionState&)>& visit,
                                             Cancellation stop) {
    if (stop.StopRequested()) return std::nullopt;
    if (!visit(detail::StateOf(input.PortionMass, input.StartSpeed, input.ShipMass, 0))) return std::nullopt;
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    const float portion = input.PortionMass;
    bool visitorStopped = false;
    return AdvanceToEnd(
        run, stop,
        [&](float speed, float mass, std::int64_t count) { return visit(detail::StateOf(portion, speed, mass, count)); },
        visitorStopped);
}

std::optional<EjectionOutcome> RunEjections(const EjectionInput& input, float targetSpeed, Cancellation stop) {
    if (stop.StopRequested()) return std::nullopt;
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    bool visitorStopped = false;
    return AdvanceToEnd(run, stop, detail::NoVisit{}, visitorStopped);
}

EjectionRun::EjectionRun(const EjectionInput& input, float targetSpeed)
    : input_(input), targetSpeed_(targetSpeed), speed_(input.StartSpeed), mass_(input.ShipMass) {
    detail::Stepper run;
    ended_ = detail::Start(input, targetSpeed, run);
}

EjectionState EjectionRun::state() const { return detail::StateOf(input_.PortionMass, speed_, mass_, count_); }

bool EjectionRun::Advance(std::int64_t maxSteps) {
    if (maxSteps < 0) detail::Refuse<std::invalid_argument>("EjectionRun::Advance: a negative number of steps");
    if (ended_) return true;
    // Resume gives back the very step Start prepared: u × m is worked out
    // the same way each time.
    detail::Stepper run = detail::Resume(input_, targetSpeed_, speed_, mass_, count_);
    if (maxSteps > std::numeric_limits<std::int64_t>::max() - count_) {
        detail::Advance(run, detail::Unlimited{}, ended_, detail::NoVisit{});
    } else {
        detail::Advance(run, count_ + maxSteps, ended_, detail::NoVisit{});
    }
    speed_ = run.speed;
    mass_ = run.mass;
    count_ = run.count;
    return ended_.has_value();
}

}  // namespace zarvel
