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
#include <vector>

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

// The closed form against the compensated loop, to 1e-13 of the sum of the
// terms' magnitudes, which is the speed's own size where the gains keep one
// sign: both are real-number values, each within a few roundings.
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
    EXPECT_NEAR(*closed.Value, *direct.Value, 1e-13 * magnitude);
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
                                           SumCase{"NoEjections", {1000, 7, 1, 3000}, 0},
                                           // A few gains from a ship of 2^30 portions: the sum is
                                           // some 10^-9 of ψ at either end.
                                           SumCase{"OneOf2To30", {1024, 0, 1.0f / (1 << 20), 3000}, 1},
                                           SumCase{"TwoOf2To30", {1024, 0, 1.0f / (1 << 20), 3000}, 2},
                                           SumCase{"ThreeOf2To30", {1024, 0, 1.0f / (1 << 20), 3000}, 3},
                                           SumCase{"ThreeWithAStart", {1024, 11199, 1.0f / (1 << 20), 3000}, 3},
                                           // Where the last masses, 21 … 18 portions, cross from the
                                           // expansion to the reciprocals added as they are.
                                           SumCase{"EndsAt21Portions", {1000, 0, 1, 3000}, 980},
                                           SumCase{"EndsAt20Portions", {1000, 0, 1, 3000}, 981},
                                           SumCase{"EndsAt19Portions", {1000, 0, 1, 3000}, 982},
                                           SumCase{"EndsAt18Portions", {1000, 0, 1, 3000}, 983},
                                           // The last gain before the mass runs out: u·m/m.
                                           SumCase{"EndsAtOnePortion", {1000, 0, 1, 3000}, 1000},
                                           SumCase{"EndsAtATenthOfAPortion", {1000, 0, 0.1f, 3000}, 10000},
                                           // Past 2^26 gains, where the pass once left the loop.
                                           SumCase{"Past2To26", {1000, 0, 1.0f / (1 << 20), 3000}, (1 << 26) + 1}),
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

// What the closed form is held to: the gains u·m/(M0 − k·m) added one by one
// with a compensated sum until the speed passes the target, and the gap from
// the mass ratio's logarithm. The ratio is taken as 1 + n·m/(M0 − n·m), whose
// logarithm keeps its digits when it is near 1; there is none where the mass
// after the pass is zero or on the other side of zero, as for the continuous
// speed. `scale` is
// |V0| + Σ|gains|, the speed's own size where the gains keep one sign.
struct ReferencePass {
    std::optional<std::int64_t> count;  // nothing: the mass runs out first
    double speed = 0;
    std::optional<double> gap;
    double scale = 0;
};

ReferencePass PassByAddingGains(const EjectionInput& in, float target) {
    ReferencePass pass;
    pass.scale = std::abs(static_cast<double>(in.StartSpeed));
    if (in.StartSpeed > target) {
        pass.count = 0;
        pass.speed = in.StartSpeed;
        pass.gap = 0.0;
        return pass;
    }
    const double needed = static_cast<double>(target) - static_cast<double>(in.StartSpeed);
    const double product = static_cast<double>(in.GasSpeed) * in.PortionMass;
    CompensatedSum sum;
    // No row of the table takes more than some 2^31 gains.
    for (std::int64_t k = 0; k < (std::int64_t{1} << 31); ++k) {
        const double massBefore = in.ShipMass - static_cast<double>(k) * in.PortionMass;
        if (massBefore == 0.0) return pass;
        const double gain = product / massBefore;
        sum.Add(gain);
        pass.scale += std::abs(gain);
        if (sum.Value() > needed) {
            const std::int64_t n = k + 1;
            const double massAfter = in.ShipMass - static_cast<double>(n) * in.PortionMass;
            pass.count = n;
            pass.speed = in.StartSpeed + sum.Value();
            if (massAfter != 0.0 && in.ShipMass / massAfter > 0) {
                pass.gap = in.GasSpeed * std::log1p(static_cast<double>(n) * in.PortionMass / massAfter) - sum.Value();
            }
            return pass;
        }
    }
    ADD_FAILURE() << "the reference loop did not end";
    return pass;
}

struct PassCase {
    std::string name;
    EjectionInput input;
    float target;
    std::optional<std::int64_t> count;  // where the row is there for its count
};

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class ClosedFormPass : public ::testing::TestWithParam<PassCase> {};

// The count is the loop's, and the speed and the gap are within 1e-13 of the
// speed of the loop's: for a count of one as for one of 10^9.
TEST_P(ClosedFormPass, IsTheLoopsPass) {
    const PassCase& c = GetParam();
    const ReferencePass reference = PassByAddingGains(c.input, c.target);
    const ExactPass pass = PassInExactArithmetic(c.input, c.target);
    if (c.count) {
        ASSERT_TRUE(reference.count);
        ASSERT_EQ(*reference.count, *c.count) << "the row no longer covers the count it is there for";
    }
    if (!reference.count) {
        EXPECT_FALSE(pass.Count.Value);
        EXPECT_EQ(pass.Count.Why, Absence::NeverPasses);
        return;
    }
    ASSERT_TRUE(pass.Count.Value);
    EXPECT_EQ(*pass.Count.Value, *reference.count);
    ASSERT_TRUE(pass.Speed.Value);
    EXPECT_NEAR(*pass.Speed.Value, reference.speed, 1e-13 * reference.scale);
    if (!reference.gap) {
        EXPECT_FALSE(pass.Gap.Value);
        EXPECT_EQ(pass.Gap.Why, Absence::MassRatioNotPositive);
        return;
    }
    ASSERT_TRUE(pass.Gap.Value);
    EXPECT_NEAR(*pass.Gap.Value, *reference.gap, 1e-13 * reference.scale);
}

std::vector<PassCase> PassCases() {
    const EjectionInput textbook{1000, 0, 1, 3000};
    const EjectionInput bigShip{1024, 0, 1.0f / (1 << 20), 3000};  // 2^30 portions
    std::vector<PassCase> cases{
        {"StartAboveTarget", {1000, 8000, 1, 3000}, OrbitalSpeed, 0},
        // 3, 3.003 and 3.006 m/s are the first gains.
        {"OneEjection", {1000, 11199, 1, 3000}, EscapeSpeed, 1},
        {"TwoEjections", {1000, 11195, 1, 3000}, EscapeSpeed, 2},
        {"ThreeEjections", {1000, 11192, 1, 3000}, EscapeSpeed, 3},
        // Gains of some 2.9e-6 m/s: a few of them against ψ of 2^30.
        {"OneOf2To30", bigShip, 1e-6f, 1},
        {"TwoOf2To30", bigShip, 4e-6f, 2},
        {"ThreeOf2To30", bigShip, 7e-6f, 3},
        // Gains of some 150 m/s as the last masses cross 20 portions, where
        // the reciprocals are added as they are.
        {"Ends21To25PortionsOn", textbook, 11700, std::nullopt},
        {"Ends20PortionsOn", textbook, 11813, std::nullopt},
        {"Ends15To20PortionsOn", textbook, 12100, std::nullopt},
        {"Ends10To15PortionsOn", textbook, 13000, std::nullopt},
        // The last portions: the mass 1 and then nothing.
        {"EndsAtTheLastPortion", textbook, 20000, 1000},
        {"MassRunsOutFirst", textbook, 30000, std::nullopt},
        // Some 2^26 gains, where the pass once left the loop for the closed form.
        {"Near2To26", {1000, 0, 1.0f / (1 << 20), 3000}, 198.4f, std::nullopt},
        {"TenthPortions", {1000, 0, 0.1f, 3000}, EscapeSpeed, std::nullopt},
        {"StartSpeed", {20000, 500, 10, 4000}, EscapeSpeed, std::nullopt},
        // Falling gains until the mass has passed zero, then rising ones.
        {"MassPassesZero", {1000, 0, 3, -3000}, EscapeSpeed, std::nullopt},
        {"NegativeShip", {-1000, 0, -1, 3000}, EscapeSpeed, 977},
        {"AddedMass", {1000, 0, -2, -3000}, EscapeSpeed, std::nullopt},
    };
    // The convergence series' two families: the textbook run's rows up to
    // 10^9 gains, and the rows whose mass stops moving in single precision,
    // as far as a loop can follow them.
    for (int k = 0; k <= 20; ++k) {
        cases.push_back(
            {"TextbookK" + std::to_string(k), {1000, 0, std::ldexp(1.0f, -k), 3000}, EscapeSpeed, std::nullopt});
    }
    for (int k = 0; k <= 3; ++k) {
        cases.push_back({"EqualRowsK" + std::to_string(k),
                         {1000, 0, std::ldexp(3.0517578125e-05f, -k), 3000},
                         EscapeSpeed,
                         std::nullopt});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Passes, ClosedFormPass, ::testing::ValuesIn(PassCases()),
                         [](const auto& info) { return info.param.name; });

bool SameQuantity(const Quantity<double>& a, const Quantity<double>& b) {
    return a.Value ? b.Value && std::bit_cast<std::uint64_t>(*a.Value) == std::bit_cast<std::uint64_t>(*b.Value)
                   : !b.Value && a.Why == b.Why;
}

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
