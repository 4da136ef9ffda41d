// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The form of a noun after a count: the last digit decides, except that the
// teens 11–14 always take the form of many.
#include "text/plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/messages.h"

namespace zarvel {
namespace {

struct PluralCase {
    std::int64_t count;
    const char* rows;   // CountPhrase with RowForms
    const char* after;  // AfterEjections, typeset as messages are
};

std::ostream& operator<<(std::ostream& out, const PluralCase& c) { return out << c.count; }

class PluralTest : public ::testing::TestWithParam<PluralCase> {};

TEST_P(PluralTest, RowsAndEjectionsTakeTheFormOfTheirCount) {
    EXPECT_EQ(CountPhrase(GetParam().count, RowForms), GetParam().rows);
    EXPECT_EQ(AfterEjections(GetParam().count), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PluralTest,
    ::testing::Values(
        PluralCase{0, "0 строк", "после 0\u00A0выбросов"}, PluralCase{1, "1 строка", "после 1\u00A0выброса"},
        PluralCase{2, "2 строки", "после 2\u00A0выбросов"}, PluralCase{4, "4 строки", "после 4\u00A0выбросов"},
        PluralCase{5, "5 строк", "после 5\u00A0выбросов"}, PluralCase{11, "11 строк", "после 11\u00A0выбросов"},
        PluralCase{12, "12 строк", "после 12\u00A0выбросов"}, PluralCase{13, "13 строк", "после 13\u00A0выбросов"},
        PluralCase{14, "14 строк", "после 14\u00A0выбросов"}, PluralCase{21, "21 строка", "после 21\u00A0выброса"},
        PluralCase{22, "22 строки", "после 22\u00A0выбросов"}, PluralCase{25, "25 строк", "после 25\u00A0выбросов"},
        PluralCase{101, "101 строка", "после 101\u00A0выброса"},
        PluralCase{111, "111 строк", "после 111\u00A0выбросов"},
        PluralCase{112, "112 строк", "после 112\u00A0выбросов"},
        PluralCase{1000001, "1000001 строка", "после 1\u202F000\u202F001\u00A0выброса"}));

// A negative count takes the form of its magnitude, the most negative one too
// (its magnitude has no int64 of its own).
TEST(PluralWord, NegativeCountsTakeTheFormOfTheirMagnitude) {
    EXPECT_EQ(PluralWord(-1, RowForms), "строка");
    EXPECT_EQ(PluralWord(-22, RowForms), "строки");
    EXPECT_EQ(PluralWord(-112, RowForms), "строк");
    EXPECT_EQ(PluralWord(std::numeric_limits<std::int64_t>::min(), RowForms), "строк");  // …808
}

// The study window's form: grouped digits as in messages, a plain space
// before the word; "После" with a capital starts a sentence.
TEST(GroupedCountPhrase, GroupsTheDigitsAndJoinsTheWordWithTheSpaceGiven) {
    EXPECT_EQ(GroupedCountPhrase(18175651, AfterEjectionForms), "18\u202F175\u202F651 выброса");
    EXPECT_EQ(GroupedCountPhrase(9763, AfterEjectionForms, NoBreakSpace), "9763\u00A0выбросов");
    EXPECT_EQ(AfterEjections(21, true), "После 21\u00A0выброса");
}

}  // namespace
}  // namespace zarvel
