// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rows of texts as a spreadsheet takes them from the clipboard.
#include "text/tab_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvel {
namespace {

struct TabCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TabCase& c) { return out << c.name; }

class TabSeparatedTableTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabSeparatedTableTest, SeparatesByTabsAndEndsEachRow) {
    EXPECT_EQ(TabSeparatedTable(GetParam().rows), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TabSeparatedTableTest,
    ::testing::Values(
        TabCase{"Nothing", {}, ""},
        TabCase{"HeaderAndRows",
                {{"K", "Порция, кг", "Итог"}, {"0", "1", "цель пройдена"}, {"3", "0.125", "цель пройдена"}},
                "K\tПорция, кг\tИтог\n0\t1\tцель пройдена\n3\t0.125\tцель пройдена\n"},
        // Commas and points stay as written; an empty cell keeps its place.
        TabCase{"EmptyCellsAndCommas", {{"a,b", "", "1.5"}}, "a,b\t\t1.5\n"},
        // A tab or a line end inside a cell would shift the columns: it is quoted.
        TabCase{"TabInsideIsQuoted", {{"a\tb", "c\nd"}}, "\"a\tb\"\t\"c\nd\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
