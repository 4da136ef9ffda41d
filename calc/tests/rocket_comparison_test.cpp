// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run beside the rocket equation: the hand-checked rows, the exact sums
// and counts against long double, and why a value is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/ejection.h"
#include "calc/rocket_comparison.h"

namespace zarvel {
namespace {

// Holds the comparison of a finished run with the rocket equation to values found another way.
// Most tests pass an input through RunEjections, hand its outcome to CompareWithRocketEquation and
// check the quantities that come back; others call ContinuousSpeedAt and ContinuousGapAt directly
// with a chosen mass. The expected values come from hand-worked rows, or from long-double sums,
// loops and logarithms written here. A quantity carries either a value or the reason it is absent,
// so the tests make sure of the value before they read it.
constexpr float Inf = std::numeric_limits<float>::infinity();

// The hand-checked rows: 3000·ln(1000/23) = 11316.8…, 1000·e^(−11200/3000)
// = 23.91… kg, 976.09… portions.
TEST(Comparison, TextbookRow) {
    const EjectionInput in{1000, 0, 1, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ContinuousSpeed.Value);
    // The 23 is the mass left after the run's 977 ejections of 1 kg, so the equation is taken at
    // the run's own final mass and not at the target.
    EXPECT_NEAR(*c.ContinuousSpeed.Value, 3000.0 * std::log(1000.0 / 23.0), 1e-9);
    EXPECT_NEAR(*c.ContinuousSpeed.Value, 11316.8, 0.05);
    ASSERT_TRUE(c.ContinuousTargetMass.Value);
    EXPECT_NEAR(*c.ContinuousTargetMass.Value, 23.91, 0.005);
    ASSERT_TRUE(c.ContinuousPortions.Value);
    // The mass to be thrown out, 1000 − 23.91 kg, divided by portions of 1 kg. The run needs the
    // next whole number, 977.
    EXPECT_NEAR(*c.ContinuousPortions.Value, 976.09, 0.005);
    ASSERT_TRUE(c.Gap.Value);
    // The number taken off is the run's final speed in single precision, which leaves a gap of
    // about 63.3 m/s.
    EXPECT_NEAR(*c.Gap.Value, *c.ContinuousSpeed.Value - 11253.537109375, 1e-9);
    ASSERT_TRUE(c.GapPercent.Value);
    // The percentage is of the continuous speed: 63.3 of 11316.8 is about 0.56.
    EXPECT_NEAR(*c.GapPercent.Value, 100.0 * *c.Gap.Value / *c.ContinuousSpeed.Value, 1e-9);
    ASSERT_TRUE(c.ExactCount.Value);
    EXPECT_EQ(*c.ExactCount.Value, 977);
}

// Single precision takes 9763 ejections where exact arithmetic takes 9762.
TEST(Comparison, ExactCountSeparatesRoundingFromDiscreteness) {
    // Near 1000 neighbouring floats lie about 0.00006 apart, so taking off 0.1 is rounded, and the
    // errors pile up over thousands of ejections. Whole kilograms, as in the textbook row, come
    // off exactly.
    const EjectionInput in{1000, 0, 0.1f, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    // Makes sure the run really differs from the exact count; otherwise the test would show
    // nothing.
    ASSERT_EQ(outcome.state.EjectionCount, 9763);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactCount.Value);
    EXPECT_EQ(*c.ExactCount.Value, 9762);
}

// The exact sum against a compensated long-double loop over the same terms.
long double LongDoubleSum(const EjectionInput& in, std::int64_t n) {
    long double sum = in.StartSpeed;
    long double carried = 0;
    const long double product = static_cast<long double>(in.GasSpeed) * in.PortionMass;
    for (std::int64_t k = 0; k < n; ++k) {
        // The mass is worked out afresh from k, so no rounding is handed on from one term to the
        // next. The part the last addition got wrong is taken off here.
        const long double term = product / (in.ShipMass - static_cast<long double>(k) * in.PortionMass) - carried;
        const long double next = sum + term;
        // What was really added less what should have been: the rounding error of this addition.
        // In real numbers it is zero, so a compiler allowed to reorder floating-point arithmetic
        // could remove it and leave a plain sum.
        carried = (next - sum) - term;
        sum = next;
    }
    return sum;
}

class ExactSums : public ::testing::TestWithParam<EjectionInput> {};

TEST_P(ExactSums, MatchLongDoubleReference) {
    const EjectionInput in = GetParam();
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactSpeed.Value);
    // The sum of the absolute terms sets the tolerance, because rounding grows with the size of
    // the terms and not with a total in which they may cancel. With a gas speed of zero and no
    // start speed it is 0, so that input must match exactly.
    long double magnitude = std::abs(static_cast<long double>(in.StartSpeed));
    // Only the ejections the run made are summed. For 100 kg in portions of 10 kg these are k = 0
    // to 9, and the smallest mass divided by is 10, not 0.
    for (std::int64_t k = 0; k < outcome.state.EjectionCount; ++k) {
        magnitude += std::abs(static_cast<long double>(in.GasSpeed) * in.PortionMass /
                              (in.ShipMass - static_cast<long double>(k) * in.PortionMass));
    }
    EXPECT_NEAR(*c.ExactSpeed.Value, static_cast<double>(LongDoubleSum(in, outcome.state.EjectionCount)),
                1e-12 * static_cast<double>(magnitude));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExactSums,
                         ::testing::Values(EjectionInput{1000, 0, 1, 3000}, EjectionInput{1000, 0, 0.1f, 3000},
                                           EjectionInput{50000, 0, 1, 3000}, EjectionInput{20000, 500, 10, 4000},
                                           EjectionInput{1000, 0, 3, 0}, EjectionInput{100, 0, 10, 1000},
                                           // 16 million terms.
                                           EjectionInput{16777216, 0, 1, 3000}));

struct AbsenceCase {
    const char* name;
    EjectionInput input;
    float target;
    // An empty entry means that the value must exist; a reason means that it must be absent for
    // just that reason.
    std::optional<Absence> continuousSpeed, exactSpeed, exactCount, targetMass, portions, gap, gapPercent;
};

void PrintTo(const AbsenceCase& c, std::ostream* out) { *out << c.name; }

class Absences : public ::testing::TestWithParam<AbsenceCase> {};

// Every value that does not exist says why, and none is NaN.
TEST_P(Absences, SayWhy) {
    const AbsenceCase& c = GetParam();
    const auto outcome = RunEjections(c.input, c.target);
    const RocketComparison r = CompareWithRocketEquation(c.input, c.target, outcome);
    // Generic, since the quantities hold different types: a count is no double, hence the cast
    // before the NaN check. The fatal check leaves only the lambda, so the remaining quantities
    // are still looked at.
    const auto check = [](const char* what, const auto& q, std::optional<Absence> expected) {
        SCOPED_TRACE(what);
        if (expected) {
            EXPECT_FALSE(q.Value.has_value());
            EXPECT_EQ(q.Why, *expected);
        } else {
            ASSERT_TRUE(q.Value.has_value());
            EXPECT_FALSE(std::isnan(static_cast<double>(*q.Value)));
        }
    };
    check("continuous speed", r.ContinuousSpeed, c.continuousSpeed);
    check("exact speed", r.ExactSpeed, c.exactSpeed);
    check("exact count", r.ExactCount, c.exactCount);
    check("target mass", r.ContinuousTargetMass, c.targetMass);
    check("portions", r.ContinuousPortions, c.portions);
    check("gap", r.Gap, c.gap);
    check("gap percent", r.GapPercent, c.gapPercent);
}

// The empty optional under a name that reads well in the rows below.
constexpr std::optional<Absence> Exists = std::nullopt;

// Each row lists its reasons in the order of AbsenceCase's fields. In mass_reaches_zero the
// equation needs 100·e^(−11.2) ≈ 0.0014 kg left, so a target mass exists, yet the exact sum stops
// near 2929 m/s where the mass is gone. In negative_ship_mass the mass moves away from zero and
// every ejection slows the ship, but M0/M stays positive, so the continuous speed exists. In
// no_portion the target mass exists and only its division by a zero portion fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, Absences,
    ::testing::Values(
        AbsenceCase{
            "textbook", {1000, 0, 1, 3000}, EscapeSpeed, Exists, Exists, Exists, Exists, Exists, Exists, Exists},
        AbsenceCase{"zero_gas_speed",
                    {1000, 0, 1, 0},
                    EscapeSpeed,
                    Absence::MassRatioNotPositive,
                    Exists,
                    Absence::ZeroGasSpeed,
                    Absence::ZeroGasSpeed,
                    Absence::ZeroGasSpeed,
                    Absence::MassRatioNotPositive,
                    Absence::MassRatioNotPositive},
        AbsenceCase{"zero_gas_speed_mass_misses_zero",
                    {1000, 0, 3, 0},
                    EscapeSpeed,
                    Absence::MassRatioNotPositive,
                    Exists,
                    Absence::ZeroGasSpeed,
                    Absence::ZeroGasSpeed,
                    Absence::ZeroGasSpeed,
                    Absence::MassRatioNotPositive,
                    Absence::MassRatioNotPositive},
        AbsenceCase{"mass_reaches_zero",
                    {100, 0, 10, 1000},
                    EscapeSpeed,
                    Absence::MassRatioNotPositive,
                    Exists,
                    Absence::NeverPasses,
                    Exists,
                    Exists,
                    Absence::MassRatioNotPositive,
                    Absence::MassRatioNotPositive},
        AbsenceCase{"start_above_target",
                    {1000, 12000, 1, 3000},
                    EscapeSpeed,
                    Exists,
                    Exists,
                    Exists,
                    Absence::StartAboveTarget,
                    Absence::StartAboveTarget,
                    Exists,
                    Absence::NoSpeedGain},
        AbsenceCase{"infinite_ship_mass",
                    {Inf, 0, 1, 3000},
                    OrbitalSpeed,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite},
        AbsenceCase{"infinite_gas_speed",
                    {1000, 0, 1, Inf},
                    EscapeSpeed,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite,
                    Absence::NotFinite},
        AbsenceCase{"negative_ship_mass",
                    {-1000, 0, 1, 3000},
                    EscapeSpeed,
                    Exists,
                    Exists,
                    Absence::NeverPasses,
                    Exists,
                    Exists,
                    Exists,
                    Exists},
        AbsenceCase{"no_portion",
                    {1000, 0, 0, 3000},
                    EscapeSpeed,
                    Exists,
                    Exists,
                    Absence::NeverPasses,
                    Exists,
                    Absence::NotFinite,
                    Exists,
                    Absence::NoSpeedGain},
        // About 8.4 million portions would be needed at u = 1 for 17.9 m/s at most.
        AbsenceCase{"slow_gas",
                    {16777215, 0, 2, 1},
                    EscapeSpeed,
                    Absence::MassRatioNotPositive,
                    Exists,
                    Absence::NeverPasses,
                    Exists,
                    Exists,
                    Absence::MassRatioNotPositive,
                    Absence::MassRatioNotPositive}),
    [](const auto& info) { return std::string(info.param.name); });

// The continuous speed against V0 + u·ln(M0/M) in long double, over masses
// of every size and both signs, subnormals included: the engine's own
// logarithm must hold about one rounding of a double.
struct ContinuousCase {
    const char* name;
    EjectionInput input;
    // Each must have the sign of the ship mass: otherwise M0/M is not positive, there is no speed,
    // and the test stops.
    std::vector<float> masses;
};

void PrintTo(const ContinuousCase& c, std::ostream* out) { *out << c.name; }

class ContinuousSpeeds : public ::testing::TestWithParam<ContinuousCase> {};

TEST_P(ContinuousSpeeds, MatchLongDoubleLogarithm) {
    const ContinuousCase& c = GetParam();
    std::vector<float> masses = c.masses;
    // And a spread of masses between M0 and the smallest listed.
    std::mt19937_64 random(7);
    // The fixed seed gives the same masses on every run.
    for (int i = 0; i < 2000; ++i) {
        const double t = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        // Spreads the masses evenly on a logarithmic scale from M0 down to a millionth of it: t =
        // 0.5 turns 1000 kg into 1 kg. The factor is positive, so the sign of M0 is kept. Even for
        // the ship of 1e-38 kg the smallest result, about 1e-44, is still above the least
        // subnormal float and does not become zero.
        masses.push_back(static_cast<float>(c.input.ShipMass * std::pow(1e-6, t)));
    }
    for (const float mass : masses) {
        // Hexadecimal shows the failing mass exactly, so that it can be typed back in as a case.
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "M = " << mass);
        const Quantity<double> speed = ContinuousSpeedAt(c.input, mass);
        ASSERT_TRUE(speed.Value);
        // Formed in long double, because huge_masses takes it to 3e38/1e-30 = 3e68, far outside a
        // float's range.
        const long double ratio = static_cast<long double>(c.input.ShipMass) / static_cast<long double>(mass);
        const long double expected = c.input.StartSpeed + static_cast<long double>(c.input.GasSpeed) * std::log(ratio);
        // A few roundings of u·ln(M0) and of V0.
        const double tolerance = 4e-16 * (std::abs(static_cast<double>(c.input.StartSpeed)) +
                                          std::abs(static_cast<double>(c.input.GasSpeed)) *
                                              (std::abs(std::log(std::abs(static_cast<double>(c.input.ShipMass)))) +
                                               std::abs(std::log(std::abs(static_cast<double>(mass)))) + 1.0));
        EXPECT_NEAR(*speed.Value, static_cast<double>(expected), tolerance);
        // A float holds 1234.5 exactly, so the long-double constant below is the same number and
        // adds no error.
        const Quantity<double> gap = ContinuousGapAt(c.input, mass, 1234.5f);
        ASSERT_TRUE(gap.Value);
        EXPECT_NEAR(*gap.Value, static_cast<double>(expected - 1234.5L), tolerance);
    }
    // At M0 itself the continuous ship has gained nothing, exactly.
    EXPECT_EQ(*ContinuousSpeedAt(c.input, c.input.ShipMass).Value, static_cast<double>(c.input.StartSpeed));
}

// In negative_masses the mass of −1e30 kg is far larger than the ship's, so M0/M is about 1e-27:
// positive, but with a logarithm below zero.
INSTANTIATE_TEST_SUITE_P(
    Masses, ContinuousSpeeds,
    ::testing::Values(ContinuousCase{"textbook", {1000, 0, 1, 3000}, {23, 999, 1000, 1e-3f, 1.0000001f}},
                      ContinuousCase{"heavy_ship", {16777216, 500, 1, 4000}, {16777215, 1, 8388608}},
                      ContinuousCase{"negative_masses", {-1000, 0, -1, 3000}, {-23, -999, -1e30f}},
                      ContinuousCase{"subnormal_masses",
                                     {1e-38f, -100, 1e-45f, 10},
                                     {std::numeric_limits<float>::denorm_min(), 1e-40f, 3e-39f}},
                      ContinuousCase{"huge_masses", {3e38f, 7900, 1e30f, 1e30f}, {1e-30f, 1, 2.9e38f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Comparison, ContinuousValuesOutsideTheirDomain) {
    const EjectionInput in{1000, 0, 1, 3000};
    EXPECT_EQ(ContinuousSpeedAt(in, 0.0f).Why, Absence::MassRatioNotPositive);
    // A negative zero equals zero in comparisons and must give the same reason.
    EXPECT_EQ(ContinuousSpeedAt(in, -0.0f).Why, Absence::MassRatioNotPositive);
    EXPECT_EQ(ContinuousSpeedAt(in, -5.0f).Why, Absence::MassRatioNotPositive);
    // An infinite mass would make the ratio zero, but the reason must name the infinity.
    EXPECT_EQ(ContinuousSpeedAt(in, Inf).Why, Absence::NotFinite);
    // Here the ship mass is the zero, so the ratio is 0 although the mass asked about is positive.
    EXPECT_EQ(ContinuousSpeedAt({0, 0, 1, 3000}, 5.0f).Why, Absence::MassRatioNotPositive);
    // The continuous speed at 23 kg exists; the infinite speed to compare it with is what leaves
    // no gap.
    EXPECT_EQ(ContinuousGapAt(in, 23.0f, -Inf).Why, Absence::NotFinite);
    EXPECT_FALSE(ContinuousSpeedAt(in, -5.0f).Value);
}

// The count exact arithmetic needs, against a long-double loop over the
// same gains, where the count stays small enough for one.
class ExactCounts : public ::testing::TestWithParam<EjectionInput> {};

TEST_P(ExactCounts, MatchLongDoubleLoop) {
    const EjectionInput in = GetParam();
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    long double speed = in.StartSpeed;
    const long double product = static_cast<long double>(in.GasSpeed) * in.PortionMass;
    std::int64_t n = 0;
    // The target must be passed, not just reached, so a speed equal to it takes one more ejection.
    // The limit ends the loop for an input that never gets there.
    while (!(speed > EscapeSpeed) && n < 10000000) {
        // The gain uses the mass before the ejection, so n is raised only afterwards.
        speed += product / (in.ShipMass - static_cast<long double>(n) * in.PortionMass);
        ++n;
    }
    // Without this a loop that ran into its limit would offer 10000000 as the expected count.
    ASSERT_LT(n, 10000000) << "the reference loop did not pass the target";
    ASSERT_TRUE(c.ExactCount.Value);
    EXPECT_EQ(*c.ExactCount.Value, n);
}

// In these inputs the mass must not become exactly zero before the target is passed, since the
// loop would divide by it. With 1000 kg and portions of 3 kg it goes from 1 to −2: the gain is
// −9000 m/s at ejection 334 and +4500 m/s at the next.
INSTANTIATE_TEST_SUITE_P(Inputs, ExactCounts,
                         ::testing::Values(EjectionInput{1000, 0, 1, 3000}, EjectionInput{20000, 500, 10, 4000},
                                           EjectionInput{50000, 0, 1, 3000},
                                           // The ship and the portions both negative: the textbook run mirrored.
                                           EjectionInput{-1000, 0, -1, 3000},
                                           // A negative gas speed: the speed falls until the mass passes zero, then
                                           // rises without bound, after some 85 000 ejections.
                                           EjectionInput{1000, 0, 3, -3000},
                                           // Adding mass with a negative gas speed: every gain positive.
                                           EjectionInput{1000, 0, -2, -3000}));

TEST(Comparison, ExactCountOfTinyPortionsComesFromTheClosedForm) {
    // The program cannot even take 1e-8 kg off 1000 kg; exact arithmetic passes
    // 11200 m/s after (1000 − 1000·e^(−11200/3000))/1e-8 ≈ 9.76e10 ejections.
    const EjectionInput in{1000, 0, 1e-8f, 3000};
    // This run stalls. The mass stays at 1000 because 1e-8 is lost in rounding, and the speed
    // stops at about 1 m/s, where a gain of 3e-8 is less than half the distance to the next float.
    // The exact count must therefore not depend on how far the run came.
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactCount.Value);
    ASSERT_TRUE(c.ContinuousPortions.Value);
    // The textbook row's two counts, 977 and 976.09, differ by less than one, so two portions
    // leave a little room, even among some 9.76e10.
    EXPECT_NEAR(static_cast<double>(*c.ExactCount.Value), *c.ContinuousPortions.Value, 2.0);
}

}  // namespace
}  // namespace zarvel
