// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ejection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

#include "calc/tests/reference_model.h"

namespace zarvel {

// Results are compared bit for bit: a tolerance would hide exactly the faults
// that matter here, such as a double-precision state stopping one step early.
void PrintTo(const EjectionOutcome& outcome, std::ostream* out) {
    const char* names[] = {"InvalidOperation", "DivisionByZero", "Overflow", "TargetUnreachable"};
    out->precision(17);
    *out << "{V=" << outcome.state.Speed << " M=" << outcome.state.ShipMass << " gas=" << outcome.state.GasMass
         << " n=" << outcome.state.EjectionCount << " "
         << (outcome.fault ? names[static_cast<int>(*outcome.fault)] : "above target") << "}";
}

bool operator==(const EjectionOutcome& a, const EjectionOutcome& b) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return bits(a.state.Speed) == bits(b.state.Speed) && bits(a.state.ShipMass) == bits(b.state.ShipMass) &&
           bits(a.state.GasMass) == bits(b.state.GasMass) && a.state.EjectionCount == b.state.EjectionCount &&
           a.fault == b.fault;
}

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::optional<CalcFault> Passed = std::nullopt;

struct Case {
    const char* name;
    float target;
    EjectionInput input;
    EjectionOutcome expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EjectionCases : public ::testing::TestWithParam<Case> {};

TEST_P(EjectionCases, GivesExactOutcome) {
    const Case& c = GetParam();
    EXPECT_EQ(RunEjections(c.input, c.target), c.expected);
}

// The textbook cases, in both programs.
INSTANTIATE_TEST_SUITE_P(
    Textbook, EjectionCases,
    ::testing::Values(
        Case{"escape_1000_0_1_3000", EscapeSpeed, {1000, 0, 1, 3000}, {{11253.537109375f, 23, 977, 977}, Passed}},
        Case{"orbital_1000_0_1_3000", OrbitalSpeed, {1000, 0, 1, 3000}, {{7915.64697265625f, 71, 929, 929}, Passed}},
        Case{"escape_20000_500_10_4000",
             EscapeSpeed,
             {20000, 500, 10, 4000},
             {{11210.107421875f, 1370, 18630, 1863}, Passed}},
        Case{"orbital_20000_500_10_4000",
             OrbitalSpeed,
             {20000, 500, 10, 4000},
             {{7900.671875f, 3140, 16860, 1686}, Passed}},
        // A double-precision state stops at 9762 here.
        Case{"escape_small_portions",
             EscapeSpeed,
             {1000, 0, 0.1f, 3000},
             {{11208.720703125f, 23.79716682434082f, 976.3f, 9763}, Passed}},
        Case{"escape_count_past_16_bits",
             EscapeSpeed,
             {50000, 0, 1, 3000},
             {{11200.41015625f, 1195, 48805, 48805}, Passed}},
        Case{"escape_start_above_target", EscapeSpeed, {1000, 12000, 1, 3000}, {{12000, 1000, 0, 0}, Passed}},
        Case{"orbital_start_above_target", OrbitalSpeed, {1000, 12000, 1, 3000}, {{12000, 1000, 0, 0}, Passed}},
        // Equal is not above: one ejection still happens.
        Case{"escape_start_at_target", EscapeSpeed, {1000, 11200, 1, 3000}, {{11203, 999, 1, 1}, Passed}},
        Case{"orbital_start_at_target", OrbitalSpeed, {1000, 7900, 1, 3000}, {{7903, 999, 1, 1}, Passed}},
        Case{"escape_mass_reaches_zero",
             EscapeSpeed,
             {100, 0, 10, 1000},
             {{2928.96826171875f, 0, 100, 10}, CalcFault::DivisionByZero}},
        Case{"orbital_mass_reaches_zero",
             OrbitalSpeed,
             {100, 0, 10, 1000},
             {{2928.96826171875f, 0, 100, 10}, CalcFault::DivisionByZero}},
        Case{"escape_no_gas_speed_zero_over_zero",
             EscapeSpeed,
             {1000, 0, 1, 0},
             {{0, 0, 1000, 1000}, CalcFault::InvalidOperation}},
        Case{"orbital_no_gas_speed_zero_over_zero",
             OrbitalSpeed,
             {1000, 0, 1, 0},
             {{0, 0, 1000, 1000}, CalcFault::InvalidOperation}},
        Case{"escape_all_zero", EscapeSpeed, {0, 0, 0, 0}, {{0, 0, 0, 0}, CalcFault::InvalidOperation}},
        Case{"orbital_all_zero", OrbitalSpeed, {0, 0, 0, 0}, {{0, 0, 0, 0}, CalcFault::InvalidOperation}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each fault, with the state before the step that failed.
INSTANTIATE_TEST_SUITE_P(
    Faults, EjectionCases,
    ::testing::Values(
        Case{"zero_times_infinity", EscapeSpeed, {1000, 0, Inf, 0}, {{0, 1000, 0, 0}, CalcFault::InvalidOperation}},
        Case{"infinity_over_infinity", EscapeSpeed, {Inf, 0, Inf, 1}, {{0, Inf, 0, 0}, CalcFault::InvalidOperation}},
        Case{"infinity_minus_infinity",
             EscapeSpeed,
             {1000, -Inf, Inf, 1},
             {{-Inf, 1000, 0, 0}, CalcFault::InvalidOperation}},
        // The division fails before the sum with −∞ would.
        Case{"zero_mass_minus_infinite_speed",
             EscapeSpeed,
             {0, -Inf, 1, 1},
             {{-Inf, 0, 0, 0}, CalcFault::DivisionByZero}},
        Case{"negative_zero_mass", EscapeSpeed, {-0.0f, 0, 1, 1}, {{0, -0.0f, 0, 0}, CalcFault::DivisionByZero}},
        Case{"speed_past_single_range",
             EscapeSpeed,
             {1e-30f, 0, 1e10f, 1e30f},
             {{0, 1e-30f, 0, 0}, CalcFault::Overflow}},
        Case{"mass_past_single_range", EscapeSpeed, {-3e38f, 0, 3e38f, 1}, {{0, -3e38f, 0, 0}, CalcFault::Overflow}},
        Case{"infinite_gas_speed", EscapeSpeed, {1000, 0, 1, Inf}, {{0, 1000, 0, 0}, CalcFault::Overflow}},
        Case{"infinite_gas_speed_wins_over_zero_times_infinity",
             EscapeSpeed,
             {1000, 0, 0, -Inf},
             {{0, 1000, 0, 0}, CalcFault::Overflow}},
        Case{"infinite_gas_speed_without_ejection", EscapeSpeed, {1000, 12000, 1, Inf}, {{12000, 1000, 0, 0}, Passed}},
        Case{"nan_mass", EscapeSpeed, {NaN, 0, 1, 3000}, {{0, NaN, 0, 0}, CalcFault::InvalidOperation}},
        Case{"nan_portion_above_target",
             EscapeSpeed,
             {1000, 12000, NaN, 3000},
             {{12000, 1000, 0, 0}, CalcFault::InvalidOperation}},
        // Both ejections are fine; only m × n leaves the single range.
        Case{"gas_mass_past_single_range",
             EscapeSpeed,
             {3.4e38f, 11000, 1.8e38f, 300},
             {{11496.3232421875f, -1.99999973e37f, Inf, 2}, CalcFault::Overflow}}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs under which the speed stops changing below the target.
INSTANTIATE_TEST_SUITE_P(
    Unreachable, EjectionCases,
    ::testing::Values(
        // The mass runs past zero without meeting it and settles at −2^26,
        // where taking 3 off no longer changes it.
        Case{"no_gas_speed_mass_misses_zero",
             EscapeSpeed,
             {1000, 0, 3, 0},
             {{0, -67108864.0f, 54526952.0f, 18175651}, CalcFault::TargetUnreachable}},
        Case{"no_portion", EscapeSpeed, {1000, 0, 0, 3000}, {{0, 1000, 0, 0}, CalcFault::TargetUnreachable}},
        Case{"infinite_ship_mass", OrbitalSpeed, {Inf, 0, 1, 3000}, {{0, Inf, 0, 0}, CalcFault::TargetUnreachable}},
        Case{"infinite_start_speed_below",
             EscapeSpeed,
             {-Inf, -Inf, 1, 3000},
             {{-Inf, -Inf, 0, 0}, CalcFault::TargetUnreachable}}),
    [](const auto& info) { return std::string(info.param.name); });

class SettlingInputs : public ::testing::TestWithParam<EjectionInput> {};

// A run that gives up must stop at a true fixed point, and the slowest known
// input must still end (about 30 million ejections).
TEST_P(SettlingInputs, StopsAtAFixedPoint) {
    const EjectionInput in = GetParam();
    const EjectionOutcome outcome = RunEjections(in, EscapeSpeed);
    ASSERT_EQ(outcome.fault, CalcFault::TargetUnreachable);
    const EjectionResult after = testing::OneMoreEjection(in, outcome.state);
    EXPECT_EQ(after.Speed, outcome.state.Speed);
    EXPECT_EQ(after.ShipMass, outcome.state.ShipMass);
    EXPECT_LE(outcome.state.Speed, EscapeSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Mass, SettlingInputs,
    ::testing::Values(EjectionInput{1000, 0, 3, 0},
                      EjectionInput{10, 0, 3, 1000},     // the mass turns negative and drives the speed down
                      EjectionInput{16777215, 0, 2, 1},  // the slowest input known
                      EjectionInput{1000001, -5e6f, 2, 1},
                      EjectionInput{1000, 0, 1e-8f, 3000}));  // a portion too small to change the mass

// Random inputs, with the special values weighted in, must agree with the
// plain reference implementation exactly.
class RandomInputs {
public:
    explicit RandomInputs(std::uint32_t seed) : random_(seed) {}

    float Value() {
        static constexpr float special[] = {0.0f,
                                            -0.0f,
                                            1.0f,
                                            -1.0f,
                                            Inf,
                                            -Inf,
                                            NaN,
                                            std::numeric_limits<float>::max(),
                                            -std::numeric_limits<float>::max(),
                                            std::numeric_limits<float>::min(),
                                            std::numeric_limits<float>::denorm_min(),
                                            EscapeSpeed,
                                            OrbitalSpeed,
                                            1e-30f,
                                            1e30f};
        switch (Pick(8)) {
        case 0:
            return special[Pick(std::size(special))];
        case 1:
            return std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
        case 2:
            return static_cast<float>(static_cast<int>(Pick(2001)) - 1000);
        case 3:
            return static_cast<float>(std::ldexp(Uniform(), static_cast<int>(Pick(260)) - 130));
        default:
            return static_cast<float>(Uniform() * std::pow(10.0, Pick(6)));
        }
    }

    EjectionInput Input() {
        EjectionInput in{Value(), Value(), Value(), Value()};
        switch (Pick(4)) {
        case 0:
            // A portion tied to the mass: the mass meets or passes zero soon.
            in.PortionMass = static_cast<float>(in.ShipMass * Uniform() * 0.2);
            break;
        case 1:
            // A mass that has nearly settled, a few portions before taking
            // one off no longer changes it, and a speed too large for the
            // gains to move: runs that settle after some ejections.
            in.PortionMass = std::abs(in.PortionMass);
            in.ShipMass = -in.PortionMass * static_cast<float>(16777216 - Pick(64) * 64);
            in.StartSpeed = static_cast<float>(Uniform() * 1e7);
            in.GasSpeed = static_cast<float>(Uniform() * 100);
            return in;
        default:
            break;
        }
        if (Pick(3) == 0) in.StartSpeed = static_cast<float>(Uniform() * 12000.0);
        return in;
    }

private:
    std::uint32_t Pick(std::size_t n) { return static_cast<std::uint32_t>(random_() % n); }
    double Uniform() { return std::uniform_real_distribution<double>(-1.0, 1.0)(random_); }

    std::mt19937_64 random_;
};

class HugeFiniteResults : public ::testing::TestWithParam<EjectionInput> {};

// The loop looks for a fault when |V| + |M| is past the single range, which
// two huge finite results are too: such a step must stand as the rules give it.
TEST_P(HugeFiniteResults, StepsStandAsTheReferenceHasThem) {
    const EjectionInput& in = GetParam();
    const auto expected = testing::ReferenceRun(in, EscapeSpeed, 1000);
    ASSERT_TRUE(expected);
    EXPECT_GT(expected->state.EjectionCount + (expected->fault == CalcFault::TargetUnreachable), 0);
    EXPECT_EQ(RunEjections(in, EscapeSpeed), *expected);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HugeFiniteResults,
                         ::testing::Values(
                             // Nine steps from −3e38 to above the target.
                             EjectionInput{2e38f, -3e38f, 2e37f, 2e38f},
                             // Neither the speed nor the mass moves: unreachable at once.
                             EjectionInput{3.4e38f, -3.4e38f, 1e30f, 1},
                             // A negative mass that grows past the single range after four steps.
                             EjectionInput{-3e38f, -1e38f, 1e37f, 1e38f}));

TEST(RandomAgreement, MatchesReferenceBitForBit) {
    RandomInputs random(20261231);
    int compared = 0;
    int faults = 0;
    int unreachable = 0;
    int settledLate = 0;
    for (int i = 0; i < 30000 && compared < 10000; ++i) {
        const EjectionInput in = random.Input();
        const float target = i % 2 ? EscapeSpeed : OrbitalSpeed;
        const auto expected = testing::ReferenceRun(in, target, 5000);
        if (!expected) continue;
        ++compared;
        faults += expected->fault.has_value() && *expected->fault != CalcFault::TargetUnreachable;
        unreachable += expected->fault == CalcFault::TargetUnreachable;
        settledLate += expected->fault == CalcFault::TargetUnreachable && expected->state.EjectionCount > 0;
        ASSERT_EQ(RunEjections(in, target), *expected)
            << "M0=" << in.ShipMass << " V0=" << in.StartSpeed << " m=" << in.PortionMass << " u=" << in.GasSpeed
            << " target=" << target;
    }
    // The mixture must really reach the cases that matter.
    EXPECT_GT(compared, 8000);
    EXPECT_GT(faults, 500);
    EXPECT_GT(unreachable, 500);
    EXPECT_GT(settledLate, 50);
}

}  // namespace
}  // namespace zarvel
