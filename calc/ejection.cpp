// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ejection.h"

#include <cmath>

#include "calc/ejection_step.h"

namespace zarvel {
namespace {

bool OverflowsSingle(double value) { return std::isfinite(value) && std::isinf(static_cast<float>(value)); }

}  // namespace

namespace detail {

// The fault, if any, that one ejection raises, judged by the IEEE rules on its
// operands in the order its operations run, so the first failing operation is
// the one reported. Reading the floating-point status instead would cost far
// more per step, and GCC may move the arithmetic across the status calls.
// Every fault leaves an infinity or a NaN in a result, so the loop only asks
// here when one of its results is not finite.
std::optional<CalcFault> StepFault(double product, float mass, float speed, float portion) {
    // u × m; an infinite u has failed before the first step.
    if (std::isnan(product)) {
        return CalcFault::InvalidOperation;  // 0 × ∞
    }
    // ÷ M
    if (mass == 0.0f) {
        if (product == 0.0) {
            return CalcFault::InvalidOperation;  // 0 ÷ 0
        }
        if (std::isfinite(product)) {
            return CalcFault::DivisionByZero;
        }
    } else if (std::isinf(product) && std::isinf(mass)) {
        return CalcFault::InvalidOperation;  // ∞ ÷ ∞
    }
    // + V, rounded to single
    const double sum = product / mass + speed;
    if (std::isnan(sum)) {
        return CalcFault::InvalidOperation;  // ∞ − ∞
    }
    if (OverflowsSingle(sum)) {
        return CalcFault::Overflow;
    }
    // M − m, rounded to single
    const double difference = static_cast<double>(mass) - portion;
    if (std::isnan(difference)) {
        return CalcFault::InvalidOperation;  // ∞ − ∞
    }
    if (OverflowsSingle(difference)) {
        return CalcFault::Overflow;
    }
    return std::nullopt;
}

EjectionOutcome Stop(float portion, float speed, float mass, std::int64_t count, std::optional<CalcFault> fault) {
    const float gas = GasMassAfter(portion, count);
    if (!fault && std::isfinite(portion) && std::isinf(gas)) {
        fault = CalcFault::Overflow;
    }
    return EjectionOutcome{EjectionResult{speed, mass, gas, count}, fault};
}

std::optional<EjectionOutcome> Start(const EjectionInput& input, float targetSpeed, Stepper& run) {
    const float portion = input.PortionMass;
    const float speed = input.StartSpeed;
    const float mass = input.ShipMass;

    // A NaN would make "nothing changed" false forever.
    if (std::isnan(mass) || std::isnan(speed) || std::isnan(portion) || std::isnan(input.GasSpeed)) {
        return Stop(portion, speed, mass, 0, CalcFault::InvalidOperation);
    }
    // An infinite u is a value that overflowed the single range when it was
    // stored; the first ejection reports it.
    if (!(speed > targetSpeed) && std::isinf(input.GasSpeed)) {
        return Stop(portion, speed, mass, 0, CalcFault::Overflow);
    }
    run = Resume(input, targetSpeed, speed, mass, 0);
    return std::nullopt;
}

}  // namespace detail

EjectionOutcome RunEjections(const EjectionInput& input, float targetSpeed) {
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) {
        return *early;
    }
    std::optional<EjectionOutcome> ended;
    detail::Advance(run, detail::Unlimited{}, ended, detail::NoVisit{});
    return *ended;
}

}  // namespace zarvel
