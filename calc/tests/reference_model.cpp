// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/tests/reference_model.h"

#include <cfenv>
#include <cmath>

namespace zarvel::testing {
namespace {

constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

std::optional<CalcFault> RaisedFault() {
    const int raised = std::fetestexcept(FaultFlags);
    if (raised & FE_INVALID) return CalcFault::InvalidOperation;
    if (raised & FE_DIVBYZERO) return CalcFault::DivisionByZero;
    if (raised & FE_OVERFLOW) return CalcFault::Overflow;
    return std::nullopt;
}

// The operations go through volatile storage and the status is read right
// after them, so the optimizer cannot move them across the status calls.
template <typename Operation>
std::optional<CalcFault> Checked(Operation operation) {
    std::feclearexcept(FE_ALL_EXCEPT);
    operation();
    return RaisedFault();
}

}  // namespace

std::optional<EjectionOutcome> ReferenceRun(const EjectionInput& input, float targetSpeed,
                                            std::int64_t maxSteps) {
    volatile float speed = input.StartSpeed;
    volatile float mass = input.ShipMass;
    const volatile float portion = input.PortionMass;
    const volatile float gasSpeed = input.GasSpeed;
    std::int64_t count = 0;

    auto finish = [&](std::optional<CalcFault> fault) {
        volatile float gas = 0.0f;
        if (count != 0) {
            const auto gasFault = Checked([&] {
                volatile double product = static_cast<double>(portion) * static_cast<double>(count);
                gas = static_cast<float>(product);
            });
            if (!fault && gasFault) fault = gasFault;
        }
        return EjectionOutcome{EjectionResult{speed, mass, gas, count}, fault};
    };

    if (input.ShipMass != input.ShipMass || input.StartSpeed != input.StartSpeed ||
        input.PortionMass != input.PortionMass || input.GasSpeed != input.GasSpeed) {
        return finish(CalcFault::InvalidOperation);
    }

    while (!(speed > targetSpeed)) {
        if (count == maxSteps) return std::nullopt;
        if (count == 0 && (gasSpeed == INFINITY || gasSpeed == -INFINITY)) {
            return finish(CalcFault::Overflow);
        }
        volatile double product, quotient, sum, difference;
        volatile float nextSpeed, nextMass;
        const auto step = [&] {
            product = static_cast<double>(gasSpeed) * static_cast<double>(portion);
            quotient = product / static_cast<double>(mass);
            sum = quotient + static_cast<double>(speed);
            nextSpeed = static_cast<float>(sum);
            difference = static_cast<double>(mass) - static_cast<double>(portion);
            nextMass = static_cast<float>(difference);
        };
        if (Checked(step)) {
            // Something failed: redo the step one operation at a time to
            // find the first operation that did.
            if (auto f = Checked([&] { product = static_cast<double>(gasSpeed) * static_cast<double>(portion); }))
                return finish(f);
            if (auto f = Checked([&] { quotient = product / static_cast<double>(mass); })) return finish(f);
            if (auto f = Checked([&] { sum = quotient + static_cast<double>(speed); })) return finish(f);
            if (auto f = Checked([&] { nextSpeed = static_cast<float>(sum); })) return finish(f);
            if (auto f = Checked([&] { difference = static_cast<double>(mass) - static_cast<double>(portion); }))
                return finish(f);
            if (auto f = Checked([&] { nextMass = static_cast<float>(difference); })) return finish(f);
        }
        if (nextSpeed == speed && nextMass == mass) {
            return finish(CalcFault::TargetUnreachable);
        }
        speed = nextSpeed;
        mass = nextMass;
        ++count;
    }
    return finish(std::nullopt);
}

EjectionResult OneMoreEjection(const EjectionInput& input, const EjectionResult& at) {
    const double product = static_cast<double>(input.GasSpeed) * static_cast<double>(input.PortionMass);
    const float speed = static_cast<float>(product / static_cast<double>(at.ShipMass) + static_cast<double>(at.Speed));
    const float mass = static_cast<float>(static_cast<double>(at.ShipMass) - static_cast<double>(input.PortionMass));
    return {speed, mass, at.GasMass, at.EjectionCount + 1};
}

}  // namespace zarvel::testing
