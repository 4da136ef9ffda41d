// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ln(M0/M) index of a run: its entries are the states' own ln(M0/M),
// evenly spaced, ending on the last state where ln(M0/M) exists, and few
// enough whatever the run's length; a range of keys is found in it.

#include "calc/mass_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "calc/recorded_run.h"

namespace zarvel {
namespace {

struct IndexCase {
    const char* name;
    EjectionInput input;
    std::int64_t lastCount;  // the last state where ln(M0/M) exists
    double direction;
};

void PrintTo(const IndexCase& row, std::ostream* out) { *out << row.name; }

class MassIndexOfARun : public ::testing::TestWithParam<IndexCase> {};

TEST_P(MassIndexOfARun, HoldsTheStatesOwnKeys) {
    const auto& [name, input, lastCount, direction] = GetParam();
    const auto run = RecordedRun::Record(input, EscapeSpeed);
    ASSERT_TRUE(run);
    const auto index = BuildMassIndex(*run);
    ASSERT_TRUE(index);
    ASSERT_FALSE(index->counts.empty());
    ASSERT_EQ(index->counts.size(), index->logMass.size());
    EXPECT_LE(index->counts.size(), std::size_t{(1 << 16) + 2});
    EXPECT_EQ(index->counts.front(), 0);
    EXPECT_EQ(index->counts.back(), lastCount);
    EXPECT_EQ(LogMassDirection(*index), direction);
    const auto stride = index->counts.size() > 1 ? index->counts[1] - index->counts[0] : 1;
    for (std::size_t i = 0; i < index->counts.size(); ++i) {
        const auto count = index->counts[i];
        if (i + 1 < index->counts.size()) {
            EXPECT_EQ(count, static_cast<std::int64_t>(i) * stride);
        }
        // Exactly the key of that state, and found again at it.
        const auto key = LogMassRatio(input, run->StateAt(count).ShipMass);
        ASSERT_TRUE(key) << "state " << count;
        EXPECT_EQ(index->logMass[i], *key) << "state " << count;
        EXPECT_EQ(CountAtLogMass(*index, direction, direction * *key), static_cast<double>(count));
        if (i > 0) {
            EXPECT_GT(direction * index->logMass[i], direction * index->logMass[i - 1]);
        }
    }
    // Outside the index, its ends.
    EXPECT_EQ(CountAtLogMass(*index, direction, direction * index->logMass.front() - 1.0), 0.0);
    EXPECT_EQ(CountAtLogMass(*index, direction, direction * index->logMass.back() + 1.0),
              static_cast<double>(lastCount));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MassIndexOfARun,
    ::testing::Values(IndexCase{"Textbook", {1000.0f, 0.0f, 1.0f, 3000.0f}, 977, 1.0},
                      // 1, 5, 13 m/s at 8, 4, 0 kg: no ln(M0/M) at the zero mass.
                      IndexCase{"ZeroMassAtTheEnd", {8.0f, 1.0f, 4.0f, 8.0f}, 1, 1.0},
                      // A ship of negative mass gains mass: ln(M0/M) falls.
                      IndexCase{"NegativeMass", {-1000.0f, 0.0f, 1.0f, -3000.0f}, 40798, -1.0},
                      // 16 358 998 ejections: an entry every 250 states.
                      IndexCase{"VeryLong", {16777216.0f, 0.0f, 1.0f, 3000.0f}, 16358998, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MassIndex, NothingWhenStopped) {
    const auto run = RecordedRun::Record({1000.0f, 0.0f, 1.0f, 3000.0f}, EscapeSpeed);
    const std::atomic<bool> stopped{true};
    EXPECT_FALSE(BuildMassIndex(*run, stopped));
}

TEST(LogMassRatio, OnlyWhereTheRatioIsPositiveAndFinite) {
    const EjectionInput input{1000.0f, 0.0f, 1.0f, 3000.0f};
    EXPECT_EQ(LogMassRatio(input, 1000.0f), 0.0);
    EXPECT_FALSE(LogMassRatio(input, 0.0f));
    EXPECT_FALSE(LogMassRatio(input, -1.0f));
    EXPECT_FALSE(LogMassRatio({std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 3000.0f}, 1000.0f));
}

}  // namespace
}  // namespace zarvel
