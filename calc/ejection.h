// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ejection model: a ship throws out equal gas portions until its speed
// exceeds a target. Plain C++ with no Qt, so the window, the tests, the fuzzers
// and the benchmark all run the very same arithmetic.
#pragma once

#include <cstdint>
#include <optional>

namespace zarvel {

// The target speeds of the two programs, m/s.
inline constexpr float EscapeSpeed = 11200.0f;  // zarvel2: leaving the Earth
inline constexpr float OrbitalSpeed = 7900.0f;  // zarvel: a circular orbit

struct EjectionInput {
    float ShipMass;     // M0, kg
    float StartSpeed;   // V0, m/s
    float PortionMass;  // m, kg
    float GasSpeed;     // u, m/s
};

struct EjectionResult {
    float Speed;                 // V when the calculation stopped, m/s
    float ShipMass;              // M when the calculation stopped, kg
    float GasMass;               // m × EjectionCount, kg
    std::int64_t EjectionCount;  // ejections completed; never wraps
};

enum class CalcFault {
    InvalidOperation,   // 0 ÷ 0, ∞ − ∞, 0 × ∞, ∞ ÷ ∞, or a NaN among the inputs
    DivisionByZero,     // a finite non-zero number divided by a zero mass
    Overflow,           // a result too large for single precision, or an infinite u
    TargetUnreachable,  // an ejection changed nothing, so the target can never be passed
};

struct EjectionOutcome {
    // The result; after a fault, the state before the step that failed.
    EjectionResult state;
    // Empty when the speed exceeded the target.
    std::optional<CalcFault> fault;
};

// Repeats ejections until the speed is greater than targetSpeed. Every input
// ends: a step that leaves both speed and mass unchanged ends the run with
// TargetUnreachable, since nothing can change after it.
EjectionOutcome RunEjections(const EjectionInput& input, float targetSpeed);

}  // namespace zarvel
