// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bit-for-bit checks of states and outcomes: the single-precision results
// are the product, so the tests never compare them with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>

#include "calc/ejection.h"
#include "calc/ejection_walk.h"

namespace zarvel {

inline std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// States are single-precision results: compared bit for bit.
inline ::testing::AssertionResult SameState(const EjectionState& actual, const EjectionState& expected) {
    if (actual.Count == expected.Count && Bits(actual.Speed) == Bits(expected.Speed) &&
        Bits(actual.ShipMass) == Bits(expected.ShipMass) && Bits(actual.GasMass) == Bits(expected.GasMass)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << "state " << actual.Count << " {V=" << actual.Speed
                                         << " M=" << actual.ShipMass << " gas=" << actual.GasMass
                                         << "}, expected state " << expected.Count << " {V=" << expected.Speed
                                         << " M=" << expected.ShipMass << " gas=" << expected.GasMass << "}";
}

inline EjectionState FromResult(const EjectionResult& r) { return {r.EjectionCount, r.Speed, r.ShipMass, r.GasMass}; }

inline ::testing::AssertionResult SameOutcome(const EjectionOutcome& a, const EjectionOutcome& b) {
    const ::testing::AssertionResult state = SameState(FromResult(a.state), FromResult(b.state));
    if (!state) return state;
    if (a.fault != b.fault) return ::testing::AssertionFailure() << "the faults differ";
    return ::testing::AssertionSuccess();
}

}  // namespace zarvel
