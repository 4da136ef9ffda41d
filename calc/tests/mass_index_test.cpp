// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ln(M0/M) index of a run: its entries are the states' own ln(M0/M),
// evenly spaced, ending on the last state where ln(M0/M) exists, and few
// enough whatever the run's length; a range of keys is found in it.

#include "calc/mass_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "calc/for_each_state.h"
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

INSTANTIATE_TEST_SUITE_P(Runs, MassIndexOfARun,
                         ::testing::Values(IndexCase{"Textbook", {1000.0f, 0.0f, 1.0f, 3000.0f}, 977, 1.0},
                                           // 1, 5, 13 m/s at 8, 4, 0 kg: no ln(M0/M) at the zero mass.
                                           IndexCase{"ZeroMassAtTheEnd", {8.0f, 1.0f, 4.0f, 8.0f}, 1, 1.0},
                                           // A ship of negative mass gains mass: ln(M0/M) falls.
                                           IndexCase{"NegativeMass", {-1000.0f, 0.0f, 1.0f, -3000.0f}, 40798, -1.0},
                                           // 16 358 998 ejections: an entry every 250 states.
                                           IndexCase{"VeryLong", {16777216.0f, 0.0f, 1.0f, 3000.0f}, 16358998, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The builder cut into slices that end anywhere in a read of StateReadRun
// states, or at every state, must give the very index of one pass.
struct SlicedCase {
    const char* name;
    EjectionInput input;
    std::int64_t slice;
};

void PrintTo(const SlicedCase& row, std::ostream* out) { *out << row.name; }

class MassIndexInSlices : public ::testing::TestWithParam<SlicedCase> {};

TEST_P(MassIndexInSlices, IsBitForBitTheIndexOfOnePass) {
    const auto& [name, input, slice] = GetParam();
    const auto run = RecordedRun::Record(input, EscapeSpeed);
    ASSERT_TRUE(run);
    const auto whole = BuildMassIndex(*run);
    ASSERT_TRUE(whole);
    MassIndexBuilder builder(*run);
    std::int64_t calls = 0;
    while (!builder.Advance(slice)) {
        ++calls;
        ASSERT_LE(calls, run->count() / slice + 1) << "the builder does not get on";
    }
    EXPECT_TRUE(builder.Done());
    EXPECT_TRUE(builder.Advance(slice));  // a finished builder stays finished
    const MassIndex sliced = builder.Finish();
    EXPECT_EQ(sliced.counts, whole->counts);
    ASSERT_EQ(sliced.logMass.size(), whole->logMass.size());
    for (std::size_t i = 0; i < sliced.logMass.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(sliced.logMass[i]), std::bit_cast<std::uint64_t>(whole->logMass[i]))
            << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slices, MassIndexInSlices,
    ::testing::Values(SlicedCase{"TextbookStateByState", {1000.0f, 0.0f, 1.0f, 3000.0f}, 1},
                      SlicedCase{"TextbookInSevens", {1000.0f, 0.0f, 1.0f, 3000.0f}, 7},
                      // The zero mass is met inside a slice, and at its first state.
                      SlicedCase{"ZeroMassInASlice", {8.0f, 1.0f, 4.0f, 8.0f}, 5},
                      SlicedCase{"ZeroMassStateByState", {8.0f, 1.0f, 4.0f, 8.0f}, 1},
                      SlicedCase{"NegativeMass", {-1000.0f, 0.0f, 1.0f, -3000.0f}, 977},
                      // Slices across the reads of StateReadRun, and not on the index's stride.
                      SlicedCase{"VeryLongAcrossReads", {16777216.0f, 0.0f, 1.0f, 3000.0f}, StateReadRun + 1},
                      SlicedCase{"VeryLongOffStride", {16777216.0f, 0.0f, 1.0f, 3000.0f}, 1000003}),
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
