// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/utf8_repair.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvel {
namespace {

// Feeds byte strings to RepairUtf8 and compares the result with the expected text, one
// parameterised test per row of the table at the end. A row is a Repair; the fixture hands it to
// the single test body, and the name generator turns its name into the test's suffix. Adding a
// case means adding a row, with no new test code.
struct Repair {
    // GoogleTest needs this to be unique in the suite and made of ASCII letters, digits and
    // underscores, because it becomes part of the test's name.
    const char* name;
    // Built from a string literal, so it ends at the first NUL byte; a case with a zero inside
    // would need an explicit length.
    std::string text;
    std::string repaired;  // with "�" for U+FFFD
};

class Utf8Repairs : public ::testing::TestWithParam<Repair> {};

// In "cut_before_a_lead" F0 accepts 9F but not D0, so those two bytes become one U+FFFD; D0 then
// starts afresh and takes 96, giving U+0416.
TEST_P(Utf8Repairs, OneReplacementPerMaximalSubpart) {
    const Repair& r = GetParam();
    EXPECT_EQ(RepairUtf8(r.text), r.repaired);
}

// The cases Unicode's own example and the W3C encoding standard count the
// same way: each maximal subpart is one U+FFFD, the next byte starts afresh.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Repairs,
    ::testing::Values(
        Repair{"ascii_untouched", "1000 0 1 3000\t\x01", "1000 0 1 3000\t\x01"},
        Repair{"every_length_untouched", "\u00E9\u0416\u2212\u221E\U0001F680", "\u00E9\u0416\u2212\u221E\U0001F680"},
        Repair{"edges_of_the_range_untouched", "\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF",
               "\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF"},
        Repair{"empty", "", ""},
        Repair{"lone_continuation",
               "1\x80"
               "2",
               "1\uFFFD2"},
        Repair{"continuations_each_alone", "\x80\xBF\x80", "\uFFFD\uFFFD\uFFFD"},
        Repair{"overlong_two_byte", "\xC0\xAF", "\uFFFD\uFFFD"}, Repair{"overlong_c1", "\xC1\xBF", "\uFFFD\uFFFD"},
        Repair{"overlong_three_byte", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        Repair{"overlong_four_byte", "\xF0\x80\x80\xAF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        Repair{"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        Repair{"surrogate_pair_in_cesu", "\xED\xA0\xBD\xED\xBA\x80", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        Repair{"past_10ffff", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        Repair{"f5_and_above", "\xF5\x80\xF8\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        Repair{"cut_two_byte_at_end", "5\xD0", "5\uFFFD"}, Repair{"cut_three_byte_at_end", "5\xE2\x88", "5\uFFFD"},
        Repair{"cut_four_byte_at_end", "5\xF0\x9F\x9A", "5\uFFFD"},
        Repair{"cut_three_byte_before_ascii",
               "\xE2\x88"
               "5",
               "\uFFFD5"},
        Repair{"cut_before_a_lead", "\xF0\x9F\xD0\x96", "\uFFFD\u0416"},
        Repair{"latin1_text", "\xEC\xF2\xF0\xEE\xEA\xE0", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Unicode's example in chapter 3: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
        Repair{"unicode_example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
               "a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
