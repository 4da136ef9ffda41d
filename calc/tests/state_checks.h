// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bit-for-bit checks of states and outcomes: the single-precision results
// are the product, so the tests never compare them with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ios>
#include <vector>

#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"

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

inline ::testing::AssertionResult SameColumn(const ColumnSummary& a, const ColumnSummary& b) {
    bool same = a.FirstCount == b.FirstCount && a.LastCount == b.LastCount &&
                Bits(a.FirstSpeed) == Bits(b.FirstSpeed) && Bits(a.LastSpeed) == Bits(b.LastSpeed) &&
                Bits(a.MinSpeed) == Bits(b.MinSpeed) && Bits(a.MaxSpeed) == Bits(b.MaxSpeed) && a.HasGap == b.HasGap;
    if (same && a.HasGap) {
        same = Bits(a.FirstGap) == Bits(b.FirstGap) && Bits(a.LastGap) == Bits(b.LastGap) &&
               Bits(a.MinGap) == Bits(b.MinGap) && Bits(a.MaxGap) == Bits(b.MaxGap);
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "column of the states " << a.FirstCount << " … " << a.LastCount
                                         << " differs";
}

// The recording's checkpoint spacing, as far as a test can see it: the
// columns below cut the run at its blocks, so that each column is one
// block's summary.
inline constexpr std::int64_t RecordingBlock = 1024;

// The two recordings agree in everything their public face shows: the
// outcome, the memory held, every block's summary and the states at and
// beside every checkpoint.
inline void ExpectSameRecording(const RecordedRun& actual, const RecordedRun& expected) {
    ASSERT_TRUE(SameOutcome(actual.outcome(), expected.outcome()));
    EXPECT_EQ(actual.RecordedBytes(), expected.RecordedBytes());
    const std::int64_t count = expected.count();
    std::vector<std::int64_t> edges{0};
    for (std::int64_t first = 1; first <= count; first += RecordingBlock) edges.push_back(first);
    edges.push_back(count + 1);
    const auto a = actual.DecimateAt(edges);
    const auto b = expected.DecimateAt(edges);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(SameColumn(a[i], b[i])) << "column " << i;
    for (std::int64_t n = 0; n <= count; n += RecordingBlock) {
        for (const std::int64_t at : {n, std::min(n + 1, count)}) {
            const EjectionState x = actual.StateAt(at);
            const EjectionState y = expected.StateAt(at);
            ASSERT_EQ(Bits(x.Speed), Bits(y.Speed)) << "state " << at;
            ASSERT_EQ(Bits(x.ShipMass), Bits(y.ShipMass)) << "state " << at;
        }
    }
}

}  // namespace zarvel
