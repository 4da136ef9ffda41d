// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one definition of an ejection step, private to calc/: RunEjections, the
// walk through every state, the recording pass and the replay from a
// checkpoint all run this loop, so they cannot drift apart by one rounding.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/ejection.h"
#include "calc/ejection_walk.h"

// Intermediates are double and every store rounds once to single. Where a
// compiler keeps floating-point values in wider registers (x87), a store rounds
// twice and the counts drift; such a build must not exist.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error \
    "The ejection arithmetic needs FLT_EVAL_METHOD == 0 (on 32-bit x86 build with -msse2 -mfpmath=sse): extended-precision intermediates round twice and change the results."
#endif

namespace zarvel::detail {

// The fault, if any, that the step from (speed, mass) raises. Asked when one
// of the step's results may not be finite; nothing when both are.
std::optional<CalcFault> StepFault(double product, float mass, float speed, float portion);

// The gas thrown out after `count` ejections, as the results give it.
inline float GasMassAfter(float portion, std::int64_t count) {
    // m has 24 significant bits and every run ends far below 2^29
    // ejections, so m × n is exact in double: one rounding, to single.
    return count == 0 ? 0.0f : static_cast<float>(static_cast<double>(portion) * static_cast<double>(count));
}

// The state after `count` ejections that left `speed` and `mass`.
inline EjectionState StateOf(float portion, float speed, float mass, std::int64_t count) {
    return EjectionState{count, speed, mass, GasMassAfter(portion, count)};
}

// The outcome of a run that stopped at this state.
EjectionOutcome Stop(float portion, float speed, float mass, std::int64_t count, std::optional<CalcFault> fault);

// A run between two steps.
struct Stepper {
    double product;  // u × m of two singles, exact in double, the same every step
    float portion;
    float target;
    float speed;
    float mass;
    std::int64_t count;
};

// Prepares a run from its input. Gives the outcome instead when the run ends
// before a step can be tried (a NaN among the inputs, or an infinite u).
std::optional<EjectionOutcome> Start(const EjectionInput& input, float targetSpeed, Stepper& run);

// A run taken up again at a state it reached before (a checkpoint).
inline Stepper Resume(const EjectionInput& input, float targetSpeed, float speed, float mass, std::int64_t count) {
    return Stepper{
        static_cast<double>(input.GasSpeed) * input.PortionMass, input.PortionMass, targetSpeed, speed, mass, count};
}

enum class Pause {
    Ended,      // the run is over: `ended` holds its outcome
    AtLimit,    // the count reached the limit; the run can go on
    ByVisitor,  // the visitor asked to stop; the run can go on
};

// How many steps a stoppable loop runs between two looks at its stop token:
// about 12 µs, so a stop is noticed at once, and the look costs nothing.
inline constexpr std::int64_t StopCheckSteps = 4096;

// A visitor that looks at nothing: the loop compiles to RunEjections' own.
struct NoVisit {
    bool operator()(float, float, std::int64_t) const { return true; }
};

// No limit on the count: RunEjections' loop tests nothing it does not need.
struct Unlimited {};
inline bool Reached(std::int64_t, Unlimited) { return false; }
inline bool Reached(std::int64_t count, std::int64_t limit) { return count == limit; }

// Steps until the run ends, the count reaches `limit`, or `visit(speed,
// mass, count)`, called with every state after a step, returns false.
template <class Limit, class Visit>
inline Pause Advance(Stepper& run, Limit limit, std::optional<EjectionOutcome>& ended, Visit&& visit) {
    const double product = run.product;
    const float portion = run.portion;
    const float targetSpeed = run.target;
    float speed = run.speed;
    float mass = run.mass;
    std::int64_t count = run.count;
    Pause pause = Pause::Ended;
    for (;;) {
        if (speed > targetSpeed) {
            ended = Stop(portion, speed, mass, count, std::nullopt);
            break;
        }
        if (Reached(count, limit)) {
            pause = Pause::AtLimit;
            break;
        }
        // The gain uses the mass before this ejection.
        const float nextSpeed = static_cast<float>(product / mass + speed);
        const float nextMass = static_cast<float>(static_cast<double>(mass) - portion);
        // Whether a result may not be finite, in one test: a NaN or an ∞ in
        // either makes the sum fail it. Two huge finite results fail it too,
        // and then StepFault, which finds no fault in finite results, lets the
        // step stand; two tests of their own cost a tenth more a step.
        if (!(std::fabs(nextSpeed) + std::fabs(nextMass) <= FLT_MAX)) [[unlikely]] {
            if (const auto fault = StepFault(product, mass, speed, portion)) {
                ended = Stop(portion, speed, mass, count, fault);
                break;
            }
        }
        if (nextSpeed == speed && nextMass == mass) [[unlikely]] {
            ended = Stop(portion, speed, mass, count, CalcFault::TargetUnreachable);
            break;
        }
        speed = nextSpeed;
        mass = nextMass;
        ++count;
        if (!visit(speed, mass, count)) {
            pause = Pause::ByVisitor;
            break;
        }
    }
    run.speed = speed;
    run.mass = mass;
    run.count = count;
    return pause;
}

// The step loop with nothing to visit, up to `limit` ejections or the end of
// the run, out of line. A stoppable run calls it for every few thousand steps:
// a loop inlined beside a stop token and a slice's bookkeeping had to share
// the registers with them, and kept the speed in memory across its chain of
// steps; on its own the loop keeps the speed and the mass in xmm registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
Pause AdvanceUpTo(Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended);

// Runs to the end, asking `stopAsked()` before every StopCheckSteps steps:
// the run's outcome, or nothing once it said yes.
template <class StopAsked>
std::optional<EjectionOutcome> AdvanceUntilStopped(Stepper& run, StopAsked&& stopAsked) {
    std::optional<EjectionOutcome> ended;
    for (;;) {
        if (stopAsked()) return std::nullopt;
        if (AdvanceUpTo(run, run.count + StopCheckSteps, ended) == Pause::Ended) return ended;
    }
}

}  // namespace zarvel::detail
