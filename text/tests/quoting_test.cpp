// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A user's text in a one-line message: cut by characters, never inside one,
// and with no line break or other control character left in it.
#include "text/quoting.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvel {
namespace {

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

struct QuotedCase {
    const char* name;
    std::string text;
    std::string quoted;
};

std::ostream& operator<<(std::ostream& out, const QuotedCase& c) { return out << c.name; }

class QuotedTest : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTest, ShowsTheTextOnOneLine) { EXPECT_EQ(Quoted(GetParam().text), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTest,
    ::testing::Values(QuotedCase{"Empty", "", "«»"}, QuotedCase{"Short", "abc", "«abc»"},
                      QuotedCase{"ControlsAsBlanks",
                                 "a\nb\tc\r\x7F"
                                 "d",
                                 "«a b c  d»"},
                      QuotedCase{"C1ControlsAsBlanks",
                                 "a\xC2\x85"
                                 "b\xC2\x9F"
                                 "c\xC2\xA0"
                                 "d",
                                 "«a b c\xC2\xA0"
                                 "d»"},
                      // Each would reorder or break the line as a reader sees it.
                      // NOLINTNEXTLINE(misc-misleading-bidirectional): the reordering text is what is tested
                      QuotedCase{"RightToLeftOverride", "a\u202Eb", "«a b»"},
                      // NOLINTNEXTLINE(misc-misleading-bidirectional): the reordering text is what is tested
                      QuotedCase{"Embeddings", "\u202A\u202B\u202C\u202D1", "«    1»"},
                      // NOLINTNEXTLINE(misc-misleading-bidirectional): the reordering text is what is tested
                      QuotedCase{"Isolates", "\u2066\u2067\u2068\u2069x", "«    x»"},
                      QuotedCase{"Marks", "\u200E\u200F\u061Cx", "«   x»"},
                      QuotedCase{"LineAndParagraphSeparators", "a\u2028b\u2029c", "«a b c»"},
                      QuotedCase{"TagCharacters",
                                 "a\U000E0000\U000E0041\U000E007F"
                                 "b",
                                 "«a   b»"},
                      // Their neighbours are ordinary characters and stay.
                      QuotedCase{"NeighboursStay", "\u200D\u202F\u2065\U000E0080\u061B",
                                 "«\u200D\u202F\u2065\U000E0080\u061B»"},
                      // Each maximal ill-formed sequence is one U+FFFD: a lone lead, a truncated
                      // three-byte sequence, a stray continuation byte.
                      QuotedCase{"IllFormedBytes",
                                 "1\xC3"
                                 "2\xE2\x82"
                                 "3\x80"
                                 "4",
                                 "«1\xEF\xBF\xBD"
                                 "2\xEF\xBF\xBD"
                                 "3\xEF\xBF\xBD"
                                 "4»"},
                      // Forty two-byte characters fit; the forty-first is cut with the rest.
                      QuotedCase{"FortyCyrillic", Repeat("ж", 40), "«" + Repeat("ж", 40) + "»"},
                      QuotedCase{"FortyOneCyrillic", Repeat("ж", 41), "«" + Repeat("ж", 40) + "…»"},
                      QuotedCase{"FourByteCharacters", Repeat("😀", 45), "«" + Repeat("😀", 40) + "…»"},
                      QuotedCase{"LongLatin", Repeat("1234567890", 5), "«" + Repeat("1234567890", 4) + "…»"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path is shown whole, however long, with the same characters as blanks.
TEST(OnOneLine, KeepsTheWholeText) {
    const std::string path = "/home/" + Repeat("каталог/", 10) + "states.csv";
    EXPECT_EQ(OnOneLine(path), path);
    EXPECT_EQ(OnOneLine("a\nb\xC2\x85"
                        "c\xFF" +
                        Repeat("ж", 50) + "\U000E0041"),
              "a b c\uFFFD" + Repeat("ж", 50) + " ");
}

TEST(CharacterCount, CountsCharactersNotBytes) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("--every K"), 9u);
    EXPECT_EQ(CharacterCount("Скорость, м/с"), 13u);
    EXPECT_EQ(CharacterCount("m, m/2, … m/2^K"), 15u);
}

TEST(LeadingCharacters, NeverSplitsACharacter) {
    EXPECT_EQ(LeadingCharacters("Масса", 2), "Ма");
    EXPECT_EQ(LeadingCharacters("Масса", 5), "Масса");
    EXPECT_EQ(LeadingCharacters("Масса", 9), "Масса");
    EXPECT_EQ(LeadingCharacters("a…b", 2), "a…");
}

}  // namespace
}  // namespace zarvel
