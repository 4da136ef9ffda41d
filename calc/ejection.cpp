// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ejection.h"

#include <cfloat>
#include <cmath>

// Intermediates are double and every store rounds once to single. Where a
// compiler keeps floating-point values in wider registers (x87), a store rounds
// twice and the counts drift; such a build must not exist.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "The ejection arithmetic needs FLT_EVAL_METHOD == 0 (on 32-bit x86 build with -msse2 -mfpmath=sse): extended-precision intermediates round twice and change the results."
#endif

namespace zarvel {
namespace {

bool OverflowsSingle(double value) {
    return std::isfinite(value) && std::isinf(static_cast<float>(value));
}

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

// The outcome of a run that stopped at this state.
EjectionOutcome Stop(float portion, float speed, float mass, std::int64_t count,
                     std::optional<CalcFault> fault) {
    // m has 24 significant bits and every run ends far below 2^29
    // ejections, so m × n is exact in double: one rounding, to single.
    const float gas = count == 0 ? 0.0f
                                 : static_cast<float>(static_cast<double>(portion) *
                                                      static_cast<double>(count));
    if (!fault && std::isfinite(portion) && std::isinf(gas)) {
        fault = CalcFault::Overflow;
    }
    return EjectionOutcome{EjectionResult{speed, mass, gas, count}, fault};
}

}  // namespace

EjectionOutcome RunEjections(const EjectionInput& input, float targetSpeed) {
    const float portion = input.PortionMass;
    float speed = input.StartSpeed;
    float mass = input.ShipMass;

    // A NaN would make "nothing changed" false forever.
    if (std::isnan(mass) || std::isnan(speed) || std::isnan(portion) || std::isnan(input.GasSpeed)) {
        return Stop(portion, speed, mass, 0, CalcFault::InvalidOperation);
    }
    // An infinite u is a value that overflowed the single range when it was
    // stored; the first ejection reports it.
    if (!(speed > targetSpeed) && std::isinf(input.GasSpeed)) {
        return Stop(portion, speed, mass, 0, CalcFault::Overflow);
    }

    // u × m of two singles is exact in double, so it is the same every step.
    const double product = static_cast<double>(input.GasSpeed) * portion;
    std::int64_t count = 0;
    while (!(speed > targetSpeed)) {
        // The gain uses the mass before this ejection.
        const float nextSpeed = static_cast<float>(product / mass + speed);
        const float nextMass = static_cast<float>(static_cast<double>(mass) - portion);
        if (!std::isfinite(nextSpeed) || !std::isfinite(nextMass)) [[unlikely]] {
            if (const auto fault = StepFault(product, mass, speed, portion)) {
                return Stop(portion, speed, mass, count, fault);
            }
        }
        if (nextSpeed == speed && nextMass == mass) [[unlikely]] {
            return Stop(portion, speed, mass, count, CalcFault::TargetUnreachable);
        }
        speed = nextSpeed;
        mass = nextMass;
        ++count;
    }
    return Stop(portion, speed, mass, count, std::nullopt);
}

}  // namespace zarvel
