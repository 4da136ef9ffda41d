// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace zarvel {
namespace {

// These tests pin down two directions of conversion: text a person types or pastes into a double
// and from there into a float, and floats or counts back into display text. Rows of accepted and
// refused input run through one parameterised body, and a second table does the same for shown
// floats. Separate tests walk a list of blank characters by code point, check plain counts, and
// send random floats through both directions. No test depends on state left by another, so they
// can run in any order.
constexpr double Inf = std::numeric_limits<double>::infinity();

// One row of input with its expected outcome. When accepted is false the two numeric fields are
// never looked at, so refused rows just fill them with 0.
struct Reading {
    // Becomes the suffix of the generated test name, so it must be unique within its suite and
    // hold only ASCII letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* text;
    bool accepted;
    double number;  // bit for bit, so −0 is not 0
    // Expected result of ToSingle on the parsed double, also compared bit for bit. It can differ
    // in value from number: 1e39 is finite as a double but infinite here, and 1e-50 becomes 0.
    float single;
};

class TextReadings : public ::testing::TestWithParam<Reading> {};

// Text is parsed to a double first and narrowed afterwards, so a wrong parse and a wrong narrowing
// show up as separate failures.
TEST_P(TextReadings, ReadsAsExpected) {
    const Reading& r = GetParam();
    const std::optional<double> number = TextToNumber(r.text);
    // This has to be an ASSERT, not an EXPECT: it leaves the test on a mismatch, so the
    // dereferences below are reached only when a value is present.
    ASSERT_EQ(number.has_value(), r.accepted) << '"' << r.text << '"';
    if (!r.accepted) return;
    // Plain == would let −0 pass for 0. Comparing the bits keeps them apart, so "-0" and "-1e-400"
    // must come back with the sign bit set.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*number), std::bit_cast<std::uint64_t>(r.number)) << *number;
    // Above 2^24 floats are 2 apart, so 18175651 lies halfway between 18175650 and 18175652. The
    // tie goes to the even mantissa, which is why that row expects 18175652.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ToSingle(*number)), std::bit_cast<std::uint32_t>(r.single));
}

// Several rows sit right at the limits of double. 2e-324 is under half the smallest denormal
// (about 4.94e-324) and so rounds to 0, while 1.7976931348623159e308 is past the midpoint above
// the largest double and so becomes infinity. Overflow and underflow are accepted results here,
// not refusals.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TextReadings,
    ::testing::Values(
        Reading{"plain", "1000", true, 1000.0, 1000.0f}, Reading{"empty_is_zero", "", true, 0.0, 0.0f},
        Reading{"cleared_box_is_zero", " ", true, 0.0, 0.0f}, Reading{"blanks_only", " \t\u00A0 ", true, 0.0, 0.0f},
        Reading{"blanks_around", " \t3000\u00A0 ", true, 3000.0, 3000.0f}, Reading{"plus_sign", "+5", true, 5.0, 5.0f},
        Reading{"negative_zero", "-0", true, -0.0, -0.0f}, Reading{"decimal_point", "0.1", true, 0.1, 0.1f},
        Reading{"decimal_comma", "12,5", true, 12.5, 12.5f}, Reading{"trailing_separator", "1.", true, 1.0, 1.0f},
        Reading{"leading_separator", ",5", true, 0.5, 0.5f}, Reading{"exponent", "1e3", true, 1000.0, 1000.0f},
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
        Reading{"negative_infinity_sign", "-\u221E", true, -Inf, -std::numeric_limits<float>::infinity()},
        // The tables' CSV writes infinities as words; they read back in any case.
        Reading{"inf_word", "inf", true, Inf, std::numeric_limits<float>::infinity()},
        Reading{"negative_inf_word", "-inf", true, -Inf, -std::numeric_limits<float>::infinity()},
        Reading{"inf_word_capitals", "INF", true, Inf, std::numeric_limits<float>::infinity()},
        Reading{"infinity_word", "Infinity", true, Inf, std::numeric_limits<float>::infinity()},
        Reading{"plus_infinity_word", "+iNfInItY", true, Inf, std::numeric_limits<float>::infinity()},
        Reading{"unicode_minus_inf_word", "\u2212inf", true, -Inf, -std::numeric_limits<float>::infinity()},
        Reading{"inf_word_with_blanks", "\u00A0-inf\r\n", true, -Inf, -std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

// Text as it arrives from a spreadsheet cell, a terminal, a PDF, a Windows
// program or a Russian keyboard layout.
INSTANTIATE_TEST_SUITE_P(
    PastedAndTyped, TextReadings,
    ::testing::Values(Reading{"newline_after", "1000\n", true, 1000.0, 1000.0f},
                      Reading{"windows_line_end_after", "1000\r\n", true, 1000.0, 1000.0f},
                      Reading{"every_ascii_blank_around", "\t\n\v\f\r 7\r\f\v\n\t ", true, 7.0, 7.0f},
                      Reading{"next_line_and_ogham", "\u0085\u16807\u1680\u0085", true, 7.0, 7.0f},
                      Reading{"typographic_spaces_around",
                              "\u2000\u2001\u2002\u2003\u2004\u20055\u2006\u2007\u2008\u2009\u200A", true, 5.0, 5.0f},
                      Reading{"line_and_paragraph_separators", "\u20285\u2029", true, 5.0, 5.0f},
                      Reading{"thin_and_mathematical_spaces", "\u202F\u205F5\u205F\u202F", true, 5.0, 5.0f},
                      Reading{"ideographic_space", "\u30005\u3000", true, 5.0, 5.0f},
                      Reading{"byte_order_mark_before", "\uFEFF1000", true, 1000.0, 1000.0f},
                      Reading{"zero_width_space_after", "1000\u200B", true, 1000.0, 1000.0f},
                      Reading{"only_invisible_blanks", "\uFEFF\u200B\r\n", true, 0.0, 0.0f},
                      Reading{"groups_by_space", "16 777 215", true, 16777215.0, 16777215.0f},
                      Reading{"groups_by_no_break_space", "16\u00A0777\u00A0215", true, 16777215.0, 16777215.0f},
                      Reading{"groups_by_thin_space", "18\u202F175\u202F651", true, 18175651.0, 18175652.0f},
                      Reading{"groups_with_decimal_comma", "1 000,5", true, 1000.5, 1000.5f},
                      Reading{"groups_with_exponent", "1 000e3", true, 1e6, 1e6f},
                      Reading{"groups_then_trailing_blank", "1 000 \n", true, 1000.0, 1000.0f},
                      Reading{"groups_after_minus", "-1 000", true, -1000.0, -1000.0f},
                      Reading{"unicode_minus", "\u22125", true, -5.0, -5.0f},
                      Reading{"unicode_minus_zero", "\u22120", true, -0.0, -0.0f},
                      Reading{"unicode_minus_infinity", "\u2212\u221E", true, -Inf,
                              -std::numeric_limits<float>::infinity()},
                      Reading{"unicode_minus_in_exponent", "2,5e\u22122", true, 0.025, 0.025f},
                      Reading{"cyrillic_exponent", "3,0\u04353", true, 3000.0, 3000.0f},
                      Reading{"cyrillic_capital_exponent", "1\u0415-3", true, 0.001, 0.001f},
                      Reading{"cyrillic_exponent_unicode_minus", "\u22122,5\u0435\u22122", true, -0.025, -0.025f}),
    [](const auto& info) { return std::string(info.param.name); });

// Nonsense must be refused, not turned into some number.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, TextReadings,
    ::testing::Values(
        Reading{"letters", "abc", false, 0, 0}, Reading{"unit_after_number", "12 \u043A\u0433", false, 0, 0},
        Reading{"two_points", "1.2.3", false, 0, 0}, Reading{"comma_and_point", "1,5.0", false, 0, 0},
        Reading{"nan_word", "nan", false, 0, 0}, Reading{"negative_nan_word", "-NaN", false, 0, 0},
        Reading{"cut_infinity_word", "infin", false, 0, 0}, Reading{"in_word", "in", false, 0, 0},
        Reading{"inf_word_and_digit", "inf5", false, 0, 0},
        Reading{"infinity_word_and_letter", "infinitys", false, 0, 0},
        Reading{"two_signs_before_inf", "--inf", false, 0, 0}, Reading{"blank_inside_inf", "in f", false, 0, 0},
        Reading{"two_infinity_signs", "\u221E\u221E", false, 0, 0}, Reading{"hexadecimal", "0x10", false, 0, 0},
        Reading{"sign_alone", "-", false, 0, 0}, Reading{"separator_alone", ".", false, 0, 0},
        Reading{"exponent_alone", "e5", false, 0, 0}, Reading{"exponent_without_digits", "1e", false, 0, 0},
        Reading{"exponent_sign_without_digits", "1e+", false, 0, 0}, Reading{"blank_after_sign", "- 5", false, 0, 0},
        Reading{"blank_between_single_digits", "1 2", false, 0, 0}, Reading{"group_of_two", "10 00", false, 0, 0},
        Reading{"group_of_four", "1 0000", false, 0, 0}, Reading{"first_group_of_four", "1000 000", false, 0, 0},
        Reading{"two_blanks_between_groups", "1  000", false, 0, 0},
        Reading{"tab_between_groups", "1\t000", false, 0, 0}, Reading{"newline_between_groups", "1\n000", false, 0, 0},
        Reading{"figure_space_between_groups", "1\u2007000", false, 0, 0},
        Reading{"zero_width_space_inside", "1\u200B000", false, 0, 0},
        Reading{"groups_in_fraction", "0,000 5", false, 0, 0},
        Reading{"group_separator_before_comma", "1 ,5", false, 0, 0},
        Reading{"group_after_separator_alone", ", 000", false, 0, 0},
        Reading{"blank_before_exponent", "1 e3", false, 0, 0}, Reading{"blank_in_exponent", "1e 3", false, 0, 0},
        Reading{"groups_in_exponent", "1e1 000", false, 0, 0},
        Reading{"blank_after_unicode_minus", "\u2212 5", false, 0, 0},
        Reading{"two_minus_signs", "-\u22125", false, 0, 0}, Reading{"dash_is_no_minus", "\u20135", false, 0, 0},
        Reading{"cyrillic_exponent_alone", "\u04355", false, 0, 0},
        Reading{"cyrillic_exponent_without_digits", "1\u0435", false, 0, 0},
        Reading{"other_cyrillic_letter_as_exponent", "1\u04353\u0435", false, 0, 0},
        Reading{"cyrillic_letter_e_with_diaeresis", "1\u04513", false, 0, 0}, Reading{"two_signs", "+-1", false, 0, 0},
        Reading{"cyrillic_letters", "\u0441\u0442\u043E", false, 0, 0},
        Reading{"arabic_digits", "\u0661\u0662", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each character Unicode gives the White_Space property, and the two
// zero-width ones, by code point: around a number each is ignored; between
// groups of three only a space, U+00A0 and U+202F are taken.
TEST(Blanks, EachIsIgnoredAroundAndOnlyThreeSeparateGroups) {
    // All of these lie below U+10000, which the encoder below relies on, since it writes three
    // bytes at most.
    const char32_t blanks[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
                               0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                               0x2009, 0x200A, 0x200B, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    // Builds the UTF-8 bytes by hand from the code point, so the loop does not depend on how the
    // compiler encodes string literals.
    const auto utf8 = [](char32_t c) {
        std::string text;
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: the top five bits, then the low six. U+00A0 gives 0xC0 | 2 and 0x80 |
            // 0x20, that is C2 A0.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (c >> 12));
            // The mask drops the bits already stored in the first byte. For U+3000 the shift
            // leaves 0xC0; masked it is 0, giving E3 80 80, while unmasked the middle byte would
            // be an invalid C0.
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        return text;
    };
    for (const char32_t c : blanks) {
        const std::string blank = utf8(c);
        // The characters are invisible in a failure message, so the code point is attached to each
        // failure in this pass. The cast is needed because C++20 deletes output of char32_t to a
        // narrow stream.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c));
        // An empty optional never equals a number, so a refusal fails this check as well as a
        // wrong value.
        EXPECT_EQ(TextToNumber(blank + "-12,5" + blank), -12.5);
        EXPECT_EQ(TextToNumber(blank + blank), 0.0);
        // The front ends that refuse an empty value refuse it alike.
        EXPECT_TRUE(IsBlankText(blank));
        EXPECT_TRUE(IsBlankText(" " + blank + "\t"));
        // One digit is enough to make the text not blank, even when the number is zero.
        EXPECT_FALSE(IsBlankText(blank + "0"));
        // U+2007 is deliberately false here: it is ignored around a number but refused between
        // groups.
        const bool separates = c == 0x0020 || c == 0x00A0 || c == 0x202F;
        // With a space "12 345" reads as 12345; with a tab the same digits are refused altogether
        // rather than cut to 12.
        EXPECT_EQ(TextToNumber("12" + blank + "345"), separates ? std::optional(12345.0) : std::nullopt);
        // A group separator with no digits after it counts as a trailing blank, so even the three
        // separating characters are accepted here.
        EXPECT_EQ(TextToNumber("-1" + blank), -1.0);
        // The sign must touch its number, whichever blank stands between them.
        EXPECT_EQ(TextToNumber("-" + blank + "1"), std::nullopt);
    }
}

TEST(Blanks, TextWithAnythingElseIsNotBlank) {
    EXPECT_TRUE(IsBlankText(""));
    // U+200D and U+2060 are invisible yet not blanks. "\xC2" is the first byte of U+00A0 without
    // its second, so a cut sequence must not pass for the whole character.
    for (const std::string_view text : {"0", "x", "\u200D", "\u2060", "\xC2", "\u00A0-"}) {
        EXPECT_FALSE(IsBlankText(text)) << text;
    }
}

// A float and the exact text it must be shown as.
struct Showing {
    const char* name;
    float value;
    const char* text;
};

class NumberTexts : public ::testing::TestWithParam<Showing> {};

// The text carries just enough digits to identify the float. Near 11253.537 floats are about
// 0.00098 apart, so three decimals single out 11253.537109375, whereas 11253.54 would be nearer to
// another float.
TEST_P(NumberTexts, ShowsShortestText) { EXPECT_EQ(SingleToText(GetParam().value), GetParam().text); }

// The sign of −0 is dropped on display, and infinities appear as the sign U+221E, which the
// reading tests accept back. The smallest denormal, about 1.4e-45, needs only one digit.
INSTANTIATE_TEST_SUITE_P(
    Singles, NumberTexts,
    ::testing::Values(Showing{"fraction", 11253.537109375f, "11253.537"}, Showing{"integer", 23.0f, "23"},
                      Showing{"negative_zero", -0.0f, "0"}, Showing{"gas_of_small_portions", 976.3f, "976.3"},
                      Showing{"negative", -2928.96826171875f, "-2928.9683"},
                      Showing{"large_integer", 123456792.0f, "123456792"},
                      Showing{"largest", std::numeric_limits<float>::max(), "3.4028235e+38"},
                      Showing{"smallest", std::numeric_limits<float>::denorm_min(), "1e-45"},
                      Showing{"infinity", std::numeric_limits<float>::infinity(), "\u221E"},
                      Showing{"negative_infinity", -std::numeric_limits<float>::infinity(), "-\u221E"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts are written digit by digit, without group separators or an exponent, however large the
// tested value.
TEST(CountText, IsPlainInteger) {
    EXPECT_EQ(CountToText(0), "0");
    EXPECT_EQ(CountToText(48805), "48805");
    EXPECT_EQ(CountToText(30408703), "30408703");
}

// Whatever a result box shows can be typed back and gives the same value.
TEST(RoundTrip, EveryShownSingleReadsBack) {
    // The standard fixes the sequence of mt19937 for a given seed, so every run tests the same
    // values and a failure can be repeated.
    std::mt19937 random(1231);
    for (int i = 0; i < 200000; ++i) {
        // Using random bits rather than random values spreads the samples over all exponents,
        // including denormals. The cast matters because the generator's result type may be wider
        // than 32 bits, and bit_cast needs equal sizes.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN never equals itself, so the last check could not hold for it.
        if (std::isnan(value)) continue;
        const std::string text = SingleToText(value);
        const std::optional<double> back = TextToNumber(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compared by value, not by bits, because −0 is shown as "0" and comes back as +0. The
        // text passes through a double before narrowing, so this also checks that the two
        // roundings together land on the starting float.
        ASSERT_EQ(ToSingle(*back), value) << text;
    }
}

}  // namespace
}  // namespace zarvel
