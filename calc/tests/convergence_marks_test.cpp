// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which rows of a convergence series single precision decides.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "calc/convergence_marks.h"

namespace zarvel {
namespace {

// A gap that was worked out: the value is set and the absence reason stays at its default.
Quantity<double> Gap(double value) { return {value, {}}; }
// A gap with no value, only a reason. The rows expect the two sides to count differently: missing
// for the program beside an exact 0.5 it strays, while a missing exact gap leaves nothing to stray
// from.
const Quantity<double> NoGap{std::nullopt, Absence::MassRatioNotPositive};

// The rows fill this by position, so the field order matters: the two gaps share a type, and
// swapping them would still compile.
struct MarkCase {
    const char* name;
    float startMass;
    float portion;
    Quantity<double> programGap;
    Quantity<double> exactGap;
    // The expected marks, GapStrays first: {true, false} is a stray gap with a portion above the
    // spacing limit.
    ConvergenceMarks marks;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in a failure instead
// of the struct's raw bytes.
void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class Marks : public ::testing::TestWithParam<MarkCase> {};

// The two limits treat equality differently. Against an exact gap of 10 a program gap of 11 is off
// by just a tenth and stays unmarked, 11.0001 is marked; a portion of exactly half the spacing is
// already marked.
TEST_P(Marks, FollowTheGapAndTheSpacing) {
    const MarkCase& c = GetParam();
    const ConvergenceMarks marks = MarkConvergenceRow(c.startMass, c.portion, c.programGap, c.exactGap);
    EXPECT_EQ(marks.GapStrays, c.marks.GapStrays);
    EXPECT_EQ(marks.PortionBelowSpacing, c.marks.PortionBelowSpacing);
    // Worked out from the expected flags, so rows with a single mark check that either one alone
    // is enough.
    EXPECT_EQ(marks.Any(), c.marks.GapStrays || c.marks.PortionBelowSpacing);
}

// 1000 kg: the singles just below are 2^−14 apart, half of it 2^−15.
INSTANTIATE_TEST_SUITE_P(
    Rows, Marks,
    ::testing::Values(
        MarkCase{"FollowsExactArithmetic", 1000, 1, Gap(63.246), Gap(63.245), {false, false}},
        MarkCase{"AtATenth", 1000, 1, Gap(11), Gap(10), {false, false}},
        MarkCase{"JustBeyondATenth", 1000, 1, Gap(11.0001), Gap(10), {true, false}},
        MarkCase{"BelowByMoreThanATenth", 1000, 1, Gap(8.9), Gap(10), {true, false}},
        MarkCase{"NegativeProgramGap", 1000, 1.0f / 1024, Gap(-0.128), Gap(0.0598), {true, false}},
        MarkCase{"NoProgramGap", 1000, 1, NoGap, Gap(0.5), {true, false}},
        MarkCase{"NoExactGap", 1000, 1, Gap(3), NoGap, {false, false}},
        MarkCase{"NoGapsAtAll", 1000, 1, NoGap, NoGap, {false, false}},
        MarkCase{"HalfTheSpacing", 1000, 0x1p-15f, Gap(0.0019), Gap(0.0019), {false, true}},
        MarkCase{
            "JustAboveHalfTheSpacing", 1000, std::nextafter(0x1p-15f, 1.0f), Gap(0.0019), Gap(0.0019), {false, false}},
        // Below a power of two the spacing is that of the lower binade.
        MarkCase{"PowerOfTwoShip", 1024, 0x1p-15f, Gap(1), Gap(1), {false, true}},
        MarkCase{"PowerOfTwoShipLargerPortion", 1024, 0x1p-14f, Gap(1), Gap(1), {false, false}},
        MarkCase{"NegativeShip", -1000, -0x1p-15f, Gap(1), Gap(1), {false, true}},
        MarkCase{"NoPortion", 1000, 0, NoGap, NoGap, {false, true}},
        MarkCase{"NoShip", 0, 0x1p-40f, NoGap, NoGap, {false, false}},
        MarkCase{"InfiniteShip", INFINITY, 1, NoGap, NoGap, {false, false}},
        MarkCase{"BothMarks", 1000, 0x1p-16f, Gap(-2048), Gap(0.0009), {true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
