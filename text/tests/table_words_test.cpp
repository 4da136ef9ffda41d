// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table's counts in words: each noun in the form its count and its
// preposition take, and a refused row number's bounds.
#include "text/table_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zarvel {
namespace {

struct SelectionCase {
    std::int64_t rows;
    std::int64_t most;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const SelectionCase& c) { return out << c.rows << '/' << c.most; }

class TooLongSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TooLongSelectionTest, CountsAgreeWithTheirNouns) {
    EXPECT_EQ(TooLongSelection(GetParam().rows, GetParam().most), GetParam().text);
}

#define TAIL ". Для большего — «Экспорт в CSV…»."
INSTANTIATE_TEST_SUITE_P(
    Rows, TooLongSelectionTest,
    ::testing::Values(
        SelectionCase{100'001, 100'000,
                      "В выделении 100\u202F001\u00A0строка: копируется не больше 100\u202F000\u00A0строк" TAIL},
        SelectionCase{100'002, 100'000,
                      "В выделении 100\u202F002\u00A0строки: копируется не больше 100\u202F000\u00A0строк" TAIL},
        SelectionCase{100'011, 100'000,
                      "В выделении 100\u202F011\u00A0строк: копируется не больше 100\u202F000\u00A0строк" TAIL},
        SelectionCase{22, 21, "В выделении 22\u00A0строки: копируется не больше 21\u00A0строки" TAIL}));
#undef TAIL

TEST(PageTotal, TakesTheFormAfterPo) {
    EXPECT_EQ(PageTotal(305, 100'000), "из 305 (по 100\u202F000 строк)");
    EXPECT_EQ(PageTotal(3, 1), "из 3 (по 1 строке)");
    EXPECT_EQ(PageTotal(3, 2), "из 3 (по 2 строки)");
}

// The last row number grouped as the table's own numbers are, and the
// refused text echoed on one line.
TEST(StateNumberRefusal, GroupsTheLastNumberAndEchoesOnOneLine) {
    EXPECT_EQ(StateNumberRefusal("1\n2", 18'175'651),
              "«Перейти к выбросу n»: «1 2» — не номер выброса; введите целое число от 0 до 18\u202F175\u202F651.");
    EXPECT_EQ(StateNumberRefusal("", 0),
              "«Перейти к выбросу n»: «» — не номер выброса; введите целое число от 0 до 0.");
}

}  // namespace
}  // namespace zarvel
