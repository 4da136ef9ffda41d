// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace zarvel {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// One text with the double it must read as and the single that double must become. For a refused
// text the last two fields are not looked at.
struct Reading {
    // Becomes part of the test's name, so it holds only letters, digits and underscores and is not
    // repeated within a suite.
    const char* name;
    const char* text;
    bool accepted;
    double number;  // bit for bit, so −0 is not 0
    float single;
};

// Shared by two suites below, one of accepted texts and one of refused ones; `accepted` picks the
// path through the test.
class TextReadings : public ::testing::TestWithParam<Reading> {};

TEST_P(TextReadings, ReadsAsExpected) {
    const Reading& r = GetParam();
    const std::optional<double> number = TextToNumber(r.text);
    // ASSERT rather than EXPECT, since the lines below dereference the optional and must not run
    // when it is unexpectedly empty.
    ASSERT_EQ(number.has_value(), r.accepted) << '"' << r.text << '"';
    if (!r.accepted) return;
    // Compared as bits because == holds 0.0 and −0.0 equal and would let a lost sign pass.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*number), std::bit_cast<std::uint64_t>(r.number)) << *number;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ToSingle(*number)), std::bit_cast<std::uint32_t>(r.single));
}

// Several rows sit on the edges of TextToNumber. "-1e-400" has magnitude -400, just not below the
// limit, so from_chars reports it and the sign still makes it −0. "1.7976931348623159e308" has
// magnitude 308, the least that an out-of-range report turns into infinity. The 29 digits of the
// long mantissa with e-30 give 29 - 1 - 30 = -2, an ordinary value despite its long whole part.
INSTANTIATE_TEST_SUITE_P(Numbers, TextReadings, ::testing::Values(
    Reading{"plain", "1000", true, 1000.0, 1000.0f},
    Reading{"empty_is_zero", "", true, 0.0, 0.0f},
    Reading{"cleared_box_is_zero", " ", true, 0.0, 0.0f},
    Reading{"blanks_only", " \t\u00A0 ", true, 0.0, 0.0f},
    Reading{"blanks_around", " \t3000\u00A0 ", true, 3000.0, 3000.0f},
    Reading{"plus_sign", "+5", true, 5.0, 5.0f},
    Reading{"negative_zero", "-0", true, -0.0, -0.0f},
    Reading{"decimal_point", "0.1", true, 0.1, 0.1f},
    Reading{"decimal_comma", "12,5", true, 12.5, 12.5f},
    Reading{"trailing_separator", "1.", true, 1.0, 1.0f},
    Reading{"leading_separator", ",5", true, 0.5, 0.5f},
    Reading{"exponent", "1e3", true, 1000.0, 1000.0f},
    Reading{"exponent_comma_capital", "2,5E-2", true, 0.025, 0.025f},
    Reading{"exponent_plus", "-1E+3", true, -1000.0, -1000.0f},
    Reading{"past_single_range", "1e39", true, 1e39, std::numeric_limits<float>::infinity()},
    Reading{"negative_past_single_range", "-1e39", true, -1e39, -std::numeric_limits<float>::infinity()},
    Reading{"past_double_range", "1e309", true, Inf, std::numeric_limits<float>::infinity()},
    Reading{"just_past_double_max", "1.7976931348623159e308", true, Inf, std::numeric_limits<float>::infinity()},
    Reading{"huge_exponent", "-1e99999999999999999999", true, -Inf, -std::numeric_limits<float>::infinity()},
    Reading{"tiny_for_single", "1e-50", true, 1e-50, 0.0f},
    Reading{"tiny_for_double", "-1e-400", true, -0.0, -0.0f},
    Reading{"below_half_denormal", "2e-324", true, 0.0, 0.0f},
    Reading{"zero_with_huge_exponent", "0e99999", true, 0.0, 0.0f},
    Reading{"long_mantissa", "12345678901234567890123456789e-30", true, 0.012345678901234568, 0.012345679f},
    Reading{"infinity_sign", "\u221E", true, Inf, std::numeric_limits<float>::infinity()},
    Reading{"negative_infinity_sign", "-\u221E", true, -Inf, -std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

// Nonsense must be refused, not turned into some number.
INSTANTIATE_TEST_SUITE_P(NotNumbers, TextReadings, ::testing::Values(
    Reading{"letters", "abc", false, 0, 0},
    Reading{"unit_after_number", "12 \u043A\u0433", false, 0, 0},
    Reading{"two_points", "1.2.3", false, 0, 0},
    Reading{"comma_and_point", "1,5.0", false, 0, 0},
    Reading{"inf_word", "inf", false, 0, 0},
    Reading{"nan_word", "nan", false, 0, 0},
    Reading{"hexadecimal", "0x10", false, 0, 0},
    Reading{"sign_alone", "-", false, 0, 0},
    Reading{"separator_alone", ".", false, 0, 0},
    Reading{"exponent_alone", "e5", false, 0, 0},
    Reading{"exponent_without_digits", "1e", false, 0, 0},
    Reading{"exponent_sign_without_digits", "1e+", false, 0, 0},
    Reading{"blank_after_sign", "- 5", false, 0, 0},
    Reading{"blank_inside", "1 000", false, 0, 0},
    Reading{"two_signs", "+-1", false, 0, 0},
    Reading{"cyrillic_letters", "\u0441\u0442\u043E", false, 0, 0},
    Reading{"arabic_digits", "\u0661\u0662", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A single and the exact text its box must show, compared in this one direction; reading back is
// tested at the end.
struct Showing {
    const char* name;
    float value;
    const char* text;
};

// A fixture of its own, because a parameterized fixture takes one parameter type and these rows
// are not Readings.
class NumberTexts : public ::testing::TestWithParam<Showing> {};

TEST_P(NumberTexts, ShowsShortestText) { EXPECT_EQ(SingleToText(GetParam().value), GetParam().text); }

// The texts carry only the digits needed to tell a single from its neighbours. Near
// 11253.537109375 singles lie about 0.001 apart, so three decimals are enough; the smallest one,
// about 1.4e-45, has 0 and 2.8e-45 beside it, so "1e-45" will do. Whichever of plain and exponent
// notation is shorter wins: 123456792 stays plain, the largest single does not.
INSTANTIATE_TEST_SUITE_P(Singles, NumberTexts, ::testing::Values(
    Showing{"fraction", 11253.537109375f, "11253.537"},
    Showing{"integer", 23.0f, "23"},
    Showing{"negative_zero", -0.0f, "0"},
    Showing{"gas_of_small_portions", 976.3f, "976.3"},
    Showing{"negative", -2928.96826171875f, "-2928.9683"},
    Showing{"large_integer", 123456792.0f, "123456792"},
    Showing{"largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
    Showing{"smallest", std::numeric_limits<float>::denorm_min(), "1e-45"},
    Showing{"infinity", std::numeric_limits<float>::infinity(), "\u221E"},
    Showing{"negative_infinity", -std::numeric_limits<float>::infinity(), "-\u221E"}),
    [](const auto& info) { return std::string(info.param.name); });

// No separators even in eight digits: this is not the grouped form the messages use.
TEST(CountText, IsPlainInteger) {
    EXPECT_EQ(CountToText(0), "0");
    EXPECT_EQ(CountToText(48805), "48805");
    EXPECT_EQ(CountToText(30408703), "30408703");
}

// Whatever a result box shows can be typed back and gives the same value.
TEST(RoundTrip, EveryShownSingleReadsBack) {
    // A fixed seed, so each run tests the same values and a failure can be repeated.
    std::mt19937 random(1231);
    for (int i = 0; i < 200000; ++i) {
        // Random bits rather than random numbers in a range: this reaches both signs and all
        // exponents, denormals included.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN is shown as words that are not a number, and it would not equal itself anyway.
        if (std::isnan(value)) continue;
        const std::string text = SingleToText(value);
        const std::optional<double> back = TextToNumber(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The text is rounded twice on its way back, to a double and then to a single, and must
        // still land on the value it came from. Plain equality is meant here: −0 is shown as "0"
        // and comes back as 0.
        ASSERT_EQ(ToSingle(*back), value) << text;
    }
}

}  // namespace
}  // namespace zarvel
