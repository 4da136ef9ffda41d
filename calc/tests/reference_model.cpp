// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/tests/reference_model.h"

#include <cmath>

// On x86 the status is read from the registers themselves. The C library's
// <cfenv> calls do the same work and more: MinGW's, for one, asks the
// processor whether it has SSE on every call, which makes the agreement test
// about forty times slower on Windows.
#if defined(__x86_64__) || defined(_M_X64) || (defined(__i386__) && defined(__SSE__))
#define ZARVEL_STATUS_FROM_REGISTERS 1
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace zarvel::testing {
namespace {

// The three exception flags the calculation reports, as the x86 status
// registers (MXCSR and the x87 status word) number them.
enum StatusFlag : unsigned {
    InvalidFlag = 0x01,
    DivisionByZeroFlag = 0x04,
    OverflowFlag = 0x08,
};
// Every exception flag, the three above and denormal, underflow and inexact.
constexpr unsigned AllFlags = 0x3F;

#ifdef ZARVEL_STATUS_FROM_REGISTERS

// The SSE arithmetic raises its flags in MXCSR. The x87 unit keeps its own:
// 32-bit code returns floating-point values through it, and long double is
// computed there, so both are read and cleared, as fetestexcept does.
unsigned RaisedFlags() {
    unsigned raised = _mm_getcsr();
#if defined(__GNUC__)
    unsigned short x87Status;
    __asm__ volatile("fnstsw %0" : "=am"(x87Status) : : "memory");
    raised |= x87Status;
#endif
    return raised & AllFlags;
}

void ClearFlags() {
    _mm_setcsr(_mm_getcsr() & ~AllFlags);
#if defined(__GNUC__)
    __asm__ volatile("fnclex" : : : "memory");
#endif
}

#else

unsigned RaisedFlags() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) ? InvalidFlag : 0u) | ((raised & FE_DIVBYZERO) ? DivisionByZeroFlag : 0u) |
           ((raised & FE_OVERFLOW) ? OverflowFlag : 0u);
}

void ClearFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

#endif

std::optional<CalcFault> RaisedFault() {
    const unsigned raised = RaisedFlags();
    if (raised & InvalidFlag) return CalcFault::InvalidOperation;
    if (raised & DivisionByZeroFlag) return CalcFault::DivisionByZero;
    if (raised & OverflowFlag) return CalcFault::Overflow;
    return std::nullopt;
}

// The operations go through volatile storage and the status is read right
// after them, so the optimizer cannot move them across the status calls.
template <typename Operation>
std::optional<CalcFault> Checked(Operation operation) {
    ClearFlags();
    operation();
    return RaisedFault();
}

}  // namespace

std::optional<EjectionOutcome> ReferenceRun(const EjectionInput& input, float targetSpeed, std::int64_t maxSteps) {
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
