// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exact arithmetic on the single inputs: the closed form gives the sum the
// loop adds up, and the pass it leads to has the gap that halves with the
// portion, even where the count is near 10^9.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "calc/exact_arithmetic.h"

namespace zarvel {
namespace {

struct SumCase {
    const char* name;
    EjectionInput input;
    std::int64_t count;
};

void PrintTo(const SumCase& c, std::ostream* out) { *out << c.name; }

class ClosedForm : public ::testing::TestWithParam<SumCase> {};

// The closed form against the compensated loop, to 1e-12 of the sum of the
// terms' magnitudes: both are real-number values, each within a few roundings.
TEST_P(ClosedForm, MatchesTheCompensatedLoop) {
    const SumCase& c = GetParam();
    const Quantity<double> direct = ExactSpeedAfter(c.input, c.count);
    const Quantity<double> closed = ExactSpeedByClosedForm(c.input, c.count);
    ASSERT_TRUE(direct.Value);
    ASSERT_TRUE(closed.Value);
    double magnitude = std::abs(static_cast<double>(c.input.StartSpeed));
    for (std::int64_t k = 0; k < c.count; ++k) {
        magnitude += std::abs(static_cast<double>(c.input.GasSpeed) * c.input.PortionMass /
                              (c.input.ShipMass - static_cast<double>(k) * c.input.PortionMass));
    }
    EXPECT_NEAR(*closed.Value, *direct.Value, 1e-12 * magnitude);
}

INSTANTIATE_TEST_SUITE_P(Sums, ClosedForm,
                         ::testing::Values(SumCase{"Textbook", {1000, 0, 1, 3000}, 977},
                                           SumCase{"TenthPortions", {1000, 0, 0.1f, 3000}, 9762},
                                           SumCase{"PortionsOver1024", {1000, 0, 1.0f / 1024, 3000}, 999514},
                                           SumCase{"StartSpeed", {20000, 500, 10, 4000}, 1500},
                                           // Past the mass's zero the terms change sign; the closed form splits there.
                                           SumCase{"MassPassesZero", {1000, 0, 3, -3000}, 85000},
                                           SumCase{"NegativeShip", {-1000, 0, -1, 3000}, 977},
                                           SumCase{"AddedMass", {1000, 0, -2, -3000}, 5000},
                                           SumCase{"NoEjections", {1000, 7, 1, 3000}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedForm, HasNoSumThroughZeroMass) {
    // The 1001st ejection divides by M0 − 1000·m = 0.
    EXPECT_FALSE(ExactSpeedByClosedForm({1000, 0, 1, 3000}, 1001).Value);
    EXPECT_EQ(ExactSpeedByClosedForm({1000, 0, 1, 3000}, 1001).Why, Absence::MassRatioNotPositive);
    EXPECT_EQ(ExactSpeedAfter({1000, 0, 1, 3000}, 1001).Why, Absence::MassRatioNotPositive);
    ASSERT_TRUE(ExactSpeedByClosedForm({1000, 0, 1, 3000}, 1000).Value);
}

// 1000 / 0 / m / 3000 against 11200 m/s: the exact gap for m = 2^−K.
struct HalvingCase {
    int k;
    double gap;  // m/s, to the digits given
};

class ExactGap : public ::testing::TestWithParam<HalvingCase> {};

TEST_P(ExactGap, HalvesWithThePortion) {
    const HalvingCase& c = GetParam();
    const EjectionInput in{1000, 0, std::ldexp(1.0f, -c.k), 3000};
    const ExactPass pass = PassInExactArithmetic(in, EscapeSpeed);
    ASSERT_TRUE(pass.Count.Value);
    ASSERT_TRUE(pass.Speed.Value);
    ASSERT_TRUE(pass.Gap.Value);
    EXPECT_NEAR(*pass.Gap.Value, c.gap, 5e-4 * c.gap);
    // Just past the target, and the gap is the rocket equation's at the
    // exact mass minus that speed (real numbers, to 1e-12 of the speed).
    EXPECT_GT(*pass.Speed.Value, EscapeSpeed);
    const double n = static_cast<double>(*pass.Count.Value);
    EXPECT_NEAR(*pass.Gap.Value, 3000 * std::log(1000 / (1000 - n * in.PortionMass)) - *pass.Speed.Value,
                1e-12 * EscapeSpeed);
    // Each further ejection would add u·m/M ≈ 3000·m/24 or less: the speed
    // passes 11200 m/s by at most one gain.
    EXPECT_LE(*pass.Speed.Value - EscapeSpeed, 3000.0 * in.PortionMass / 23.0);
}

INSTANTIATE_TEST_SUITE_P(Series, ExactGap,
                         ::testing::Values(HalvingCase{0, 63.245}, HalvingCase{1, 31.052}, HalvingCase{2, 15.387},
                                           HalvingCase{3, 7.700}, HalvingCase{10, 0.0598},
                                           // Past the loop's reach: some 10^9 ejections from the closed form.
                                           HalvingCase{17, 0.0598 / 128}, HalvingCase{20, 0.0598 / 1024}),
                         [](const auto& info) { return "K" + std::to_string(info.param.k); });

TEST(ExactPassOfTinyPortions, CountsLikeTheContinuousShip) {
    // m/2^20: (1000 − 1000·e^(−11200/3000))·2^20 portions, give or take one.
    const EjectionInput in{1000, 0, std::ldexp(1.0f, -20), 3000};
    const ExactPass pass = PassInExactArithmetic(in, EscapeSpeed);
    ASSERT_TRUE(pass.Count.Value);
    const double continuous = (1000 - 1000 * std::exp(-11200.0 / 3000)) * std::ldexp(1.0, 20);
    EXPECT_NEAR(static_cast<double>(*pass.Count.Value), continuous, 2.0);
}

struct SliceCase {
    const char* name;
    EjectionInput input;
    std::int64_t slice;
};

void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.name; }

bool SameQuantity(const Quantity<double>& a, const Quantity<double>& b) {
    return a.Value ? b.Value && std::bit_cast<std::uint64_t>(*a.Value) == std::bit_cast<std::uint64_t>(*b.Value)
                   : !b.Value && a.Why == b.Why;
}

class ExactPassSlices : public ::testing::TestWithParam<SliceCase> {};

// However the loop is cut, the pass is the one call's, bit for bit.
TEST_P(ExactPassSlices, GiveTheWholePass) {
    const SliceCase& c = GetParam();
    const ExactPass whole = PassInExactArithmetic(c.input, EscapeSpeed);
    ExactPassRun run(c.input, EscapeSpeed);
    ASSERT_FALSE(run.Done());
#if defined(__cpp_exceptions)
    EXPECT_THROW(static_cast<void>(run.pass()), std::logic_error);
#endif
    EXPECT_FALSE(run.Advance(0));
    std::int64_t calls = 1;
    while (!run.Advance(c.slice)) ++calls;
    ASSERT_TRUE(run.Done());
    // The loop settles the count near the closed form's: about count / slice calls.
    EXPECT_LE(calls, *whole.Count.Value / c.slice + 2);
    const ExactPass sliced = run.pass();
    EXPECT_EQ(sliced.Count.Value, whole.Count.Value);
    EXPECT_TRUE(SameQuantity(sliced.Speed, whole.Speed));
    EXPECT_TRUE(SameQuantity(sliced.Gap, whole.Gap));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExactPassSlices,
                         ::testing::Values(SliceCase{"TextbookOneByOne", {1000, 0, 1, 3000}, 1},
                                           SliceCase{"TextbookBySeven", {1000, 0, 1, 3000}, 7},
                                           SliceCase{"PortionsOver1024", {1000, 0, 1.0f / 1024, 3000}, 100000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The exact speed after a run's ejections, in slices that cut the sum
// anywhere, meets a zero mass inside a slice or runs to its end: always the
// one call's sum, bit for bit, or the same reason for none.
struct SpeedSliceCase {
    const char* name;
    EjectionInput input;
    std::int64_t count;
    std::int64_t slice;
};

void PrintTo(const SpeedSliceCase& c, std::ostream* out) { *out << c.name; }

class ExactSpeedSlices : public ::testing::TestWithParam<SpeedSliceCase> {};

TEST_P(ExactSpeedSlices, GiveTheWholeSum) {
    const SpeedSliceCase& c = GetParam();
    const Quantity<double> whole = ExactSpeedAfter(c.input, c.count);
    ExactSpeedRun run(c.input, c.count);
    std::int64_t calls = 1;
    while (!run.Advance(c.slice)) ++calls;
    ASSERT_TRUE(run.Done());
    EXPECT_LE(calls, c.count / c.slice + 1);
    EXPECT_TRUE(SameQuantity(run.speed(), whole));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExactSpeedSlices,
    ::testing::Values(SpeedSliceCase{"TextbookOneByOne", {1000, 0, 1, 3000}, 977, 1},
                      SpeedSliceCase{"TextbookBySeven", {1000, 0, 1, 3000}, 977, 7},
                      SpeedSliceCase{"NoEjections", {1000, 0, 1, 3000}, 0, 5},
                      SpeedSliceCase{"ZeroMassInsideASlice", {8, 1, 4, 8}, 3, 2},
                      SpeedSliceCase{"NotFinite", {1000, 0, 1, INFINITY}, 10, 3},
                      SpeedSliceCase{"PortionsOver1024", {1000, 0, 1.0f / 1024, 3000}, 1000000, 65521}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactPassSlices, DecidedAtOnceWithoutALoop) {
    // Beyond the loop's reach, and where exact arithmetic never passes, the
    // constructor alone settles the pass.
    for (const EjectionInput& in : {EjectionInput{1000, 0, std::ldexp(1.0f, -20), 3000},
                                    EjectionInput{1000, 0, 2000, 3000}, EjectionInput{1000, 0, 1, 0}}) {
        const ExactPassRun run(in, EscapeSpeed);
        EXPECT_TRUE(run.Done()) << in.PortionMass;
    }
}

struct AbsentCase {
    const char* name;
    EjectionInput input;
    float target;
    std::optional<std::int64_t> count;  // when it exists
    Absence why;                        // when it does not
};

void PrintTo(const AbsentCase& c, std::ostream* out) { *out << c.name; }

class ExactPassAbsences : public ::testing::TestWithParam<AbsentCase> {};

// Where there is no exact count, none of the three exists, for the same reason.
TEST_P(ExactPassAbsences, SayWhy) {
    const AbsentCase& c = GetParam();
    const ExactPass pass = PassInExactArithmetic(c.input, c.target);
    if (c.count) {
        ASSERT_TRUE(pass.Count.Value);
        EXPECT_EQ(*pass.Count.Value, *c.count);
        ASSERT_TRUE(pass.Speed.Value);
        EXPECT_EQ(*pass.Speed.Value, c.input.StartSpeed);
        ASSERT_TRUE(pass.Gap.Value);
        EXPECT_EQ(*pass.Gap.Value, 0.0);
        return;
    }
    EXPECT_FALSE(pass.Count.Value);
    EXPECT_FALSE(pass.Speed.Value);
    EXPECT_FALSE(pass.Gap.Value);
    EXPECT_EQ(pass.Count.Why, c.why);
    EXPECT_EQ(pass.Speed.Why, c.why);
    EXPECT_EQ(pass.Gap.Why, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExactPassAbsences,
    ::testing::Values(
        AbsentCase{"StartAboveTarget", {1000, 8000, 1, 3000}, OrbitalSpeed, 0, {}},
        AbsentCase{"NoGasSpeed", {1000, 0, 1, 0}, EscapeSpeed, std::nullopt, Absence::ZeroGasSpeed},
        AbsentCase{"InfiniteShip", {INFINITY, 0, 1, 3000}, EscapeSpeed, std::nullopt, Absence::NotFinite},
        AbsentCase{"NoShip", {0, 0, 1, 3000}, EscapeSpeed, std::nullopt, Absence::NeverPasses},
        // One portion is twice the ship: the first gain is all there is.
        AbsentCase{"PortionBeyondTheShip", {1000, 0, 2000, 3000}, EscapeSpeed, std::nullopt, Absence::NeverPasses},
        AbsentCase{"MassRunsOutExactly", {1000, 0, 1, 1000}, EscapeSpeed, std::nullopt, Absence::NeverPasses}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
