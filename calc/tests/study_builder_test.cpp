// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study built in slices of any size, in one call, or stopped at any stage
// and taken up again is bit for bit the study the desktop's loader built from
// the recording, the index and the comparison one after the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "calc/ejection.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "calc/study_builder.h"
#include "calc/tests/state_checks.h"
#include "calc/tests/stop_request.h"

namespace zarvel {
namespace {

// The study as the loader put it together before there was a builder: each
// part by its own one-call function.
StudiedRun PartByPart(const EjectionInput& input, float target) {
    auto run = RecordedRun::Record(input, target);
    auto index = BuildMassIndex(*run);
    const RocketComparison comparison = CompareWithRocketEquation(input, target, run->outcome());
    return StudiedRun{std::move(*run), std::move(*index), comparison};
}

template <class T>
::testing::AssertionResult SameQuantity(const char* name, const Quantity<T>& a, const Quantity<T>& b) {
    if (a.Value.has_value() != b.Value.has_value()) {
        return ::testing::AssertionFailure() << name << ": one has a value, the other not";
    }
    if (!a.Value) {
        if (a.Why == b.Why) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << ": absent for different reasons";
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (Bits(*a.Value) == Bits(*b.Value)) return ::testing::AssertionSuccess();
    } else {
        if (*a.Value == *b.Value) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << name << ": " << *a.Value << " against " << *b.Value;
}

void ExpectSameStudy(const StudiedRun& actual, const StudiedRun& expected) {
    ExpectSameRecording(actual.run, expected.run);
    EXPECT_EQ(actual.massIndex.counts, expected.massIndex.counts);
    ASSERT_EQ(actual.massIndex.logMass.size(), expected.massIndex.logMass.size());
    for (std::size_t i = 0; i < actual.massIndex.logMass.size(); ++i) {
        ASSERT_EQ(Bits(actual.massIndex.logMass[i]), Bits(expected.massIndex.logMass[i])) << "index entry " << i;
    }
    const RocketComparison& a = actual.comparison;
    const RocketComparison& b = expected.comparison;
    EXPECT_TRUE(SameQuantity("continuous speed", a.ContinuousSpeed, b.ContinuousSpeed));
    EXPECT_TRUE(SameQuantity("exact speed", a.ExactSpeed, b.ExactSpeed));
    EXPECT_TRUE(SameQuantity("exact count", a.ExactCount, b.ExactCount));
    EXPECT_TRUE(SameQuantity("continuous target mass", a.ContinuousTargetMass, b.ContinuousTargetMass));
    EXPECT_TRUE(SameQuantity("continuous portions", a.ContinuousPortions, b.ContinuousPortions));
    EXPECT_TRUE(SameQuantity("gap", a.Gap, b.Gap));
    EXPECT_TRUE(SameQuantity("gap percent", a.GapPercent, b.GapPercent));
}

struct StudyCase {
    const char* name;
    EjectionInput input;
    float target;
};

void PrintTo(const StudyCase& c, std::ostream* out) { *out << c.name; }

const StudyCase studyCases[] = {
    // 977 ejections: the recording ends inside its first blocks.
    {"textbook", {1000, 0, 1, 3000}, EscapeSpeed},
    // 1, 5, 13 m/s at 8, 4, 0 kg, then a division by the zero mass: the
    // index ends before the last state and the continuous values are absent.
    {"mass_runs_out", {8, 1, 4, 8}, EscapeSpeed},
    // Already past the target: no ejection at all, nothing to add up.
    {"start_above_target", {1000, 12000, 1, 3000}, EscapeSpeed},
    // Some 97 600 ejections: past 65 536 states the index keeps every other one.
    {"index_strides", {100000, 0, 1, 3000}, EscapeSpeed},
};

constexpr std::int64_t Unlimited = std::numeric_limits<std::int64_t>::max();
const std::int64_t slices[] = {1, 7, 1023, 1024, 1025, Unlimited};

class StudySlices : public ::testing::TestWithParam<std::tuple<StudyCase, std::int64_t>> {};

TEST_P(StudySlices, EndAtTheLoadersStudy) {
    const auto& [c, slice] = GetParam();
    StudyBuilder builder(c.input, c.target);
    StudyStage stage = builder.stage();
    std::int64_t count = builder.count();
    while (!builder.Advance(slice)) {
        // The stages come in their order, and the page's progress never goes back.
        ASSERT_GE(builder.stage(), stage);
        ASSERT_GE(builder.count(), count);
        stage = builder.stage();
        count = builder.count();
    }
    EXPECT_TRUE(builder.Done());
    EXPECT_TRUE(builder.Advance(slice));  // a built study stays built
    const StudiedRun expected = PartByPart(c.input, c.target);
    EXPECT_EQ(builder.count(), expected.run.count());
    ExpectSameStudy(builder.Finish(), expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, StudySlices,
                         ::testing::Combine(::testing::ValuesIn(studyCases), ::testing::ValuesIn(slices)),
                         [](const auto& info) {
                             const std::int64_t slice = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (slice == Unlimited ? std::string("unlimited") : std::to_string(slice));
                         });

class StudyInOneCall : public ::testing::TestWithParam<StudyCase> {};

TEST_P(StudyInOneCall, IsTheLoadersStudy) {
    const StudyCase& c = GetParam();
    const auto built = BuildStudy(c.input, c.target);
    ASSERT_TRUE(built);
    ExpectSameStudy(*built, PartByPart(c.input, c.target));
}

INSTANTIATE_TEST_SUITE_P(Runs, StudyInOneCall, ::testing::ValuesIn(studyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a stop finds the builder: the slices of 7 it has done before.
struct StopCase {
    const char* name;
    StudyStage stage;
    std::int64_t slicesBefore;  // at least this many, and as many more as reach `stage`
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

const StopCase stopCases[] = {
    {"before_anything", StudyStage::Recording, 0},
    {"while_recording", StudyStage::Recording, 3},
    {"while_indexing", StudyStage::Indexing, 1},
    {"while_comparing", StudyStage::Comparing, 1},
};

class StudyStops : public ::testing::TestWithParam<std::tuple<StopCase, StopKind>> {};

TEST_P(StudyStops, KeepWhatWasDoneAndGoOnToTheSameStudy) {
    const auto& [c, kind] = GetParam();
    const EjectionInput input{1000, 0, 1, 3000};
    StudyBuilder builder(input, EscapeSpeed);
    for (std::int64_t i = 0; i < c.slicesBefore || builder.stage() < c.stage; ++i) builder.Advance(7);
    ASSERT_EQ(builder.stage(), c.stage);
    const std::int64_t count = builder.count();

    StopRequest stop(kind);
    stop.Request();
    EXPECT_FALSE(builder.Run(stop.cancellation()));
    EXPECT_EQ(builder.stage(), c.stage);
    EXPECT_EQ(builder.count(), count);

    ASSERT_TRUE(builder.Run());
    ExpectSameStudy(builder.Finish(), PartByPart(input, EscapeSpeed));
}

INSTANTIATE_TEST_SUITE_P(Stages, StudyStops,
                         ::testing::Combine(::testing::ValuesIn(stopCases), ::testing::ValuesIn(StopKinds())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    StopKindName(std::get<1>(info.param));
                         });

TEST(StudyBuilder, AStoppedBuildGivesNothing) {
    for (const StopKind kind : StopKinds()) {
        StopRequest stop(kind);
        stop.Request();
        EXPECT_FALSE(BuildStudy({1000, 0, 1, 3000}, EscapeSpeed, stop.cancellation())) << StopKindName(kind);
    }
}

#if defined(__cpp_exceptions)
TEST(StudyBuilder, RefusesNegativeStepsAndAnUnbuiltOrTakenStudy) {
    StudyBuilder builder({1000, 0, 1, 3000}, EscapeSpeed);
    EXPECT_THROW(builder.Advance(-1), std::invalid_argument);
    builder.Advance(10);
    EXPECT_THROW(builder.Finish(), std::logic_error);
    ASSERT_TRUE(builder.Run());
    builder.Finish();
    EXPECT_THROW(builder.Advance(1), std::logic_error);
    EXPECT_THROW(builder.Finish(), std::logic_error);
}
#endif

}  // namespace
}  // namespace zarvel
