// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A convergence row reads as the study's table shows it: every number in the
// tables' one notation, a missing value «нет» with its reason in the tooltip,
// and in a marked row every other cell says why it is marked.
#include "text/convergence_row_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/messages.h"

namespace zarvel {
namespace {

// U+202F between the groups of three, as the tables write them.
#define GROUP "\u202F"

constexpr std::string_view MarkReason = "Здесь сказывается одинарная точность";
constexpr std::string_view NoReason = "";

struct RowCase {
    std::string_view name;
    EjectionInput input;
    int k;
    std::array<std::string_view, ConvergenceColumnCount> texts;
    // A part of each cell's tooltip; empty where the cell must have none.
    std::array<std::string_view, ConvergenceColumnCount> tips;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.name; }

class ConvergenceWordsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ConvergenceWordsTest, CellsEachColumn) {
    const RowCase& c = GetParam();
    ConvergenceRowRun run(c.input, EscapeSpeed, c.k);
    while (!run.Advance(1 << 20)) {
    }
    const auto cells = ConvergenceRowWords(c.input, EscapeSpeed, run.row());
    for (std::size_t column = 0; column < cells.size(); ++column) {
        EXPECT_EQ(cells[column].text, c.texts[column]) << ConvergenceColumnCaptions[column];
        if (c.tips[column].empty()) {
            EXPECT_EQ(cells[column].toolTip, "") << ConvergenceColumnCaptions[column];
        } else {
            EXPECT_NE(cells[column].toolTip.find(c.tips[column]), std::string::npos)
                << ConvergenceColumnCaptions[column] << ": " << cells[column].toolTip;
        }
    }
}

const std::string MassGone = DescribeAbsence(Absence::MassRatioNotPositive);
const std::string NoGasSpeed = DescribeAbsence(Absence::ZeroGasSpeed);

INSTANTIATE_TEST_SUITE_P(
    Rows, ConvergenceWordsTest,
    ::testing::Values(
        // The exact gaps to their last digit: the real numbers' (worked out
        // to 50 digits), 63.2451407684479532 and 0.2391919532715833 m/s. The
        // two runs' combination, 0.23609180441026113 and 3.33439385371e-6 m/s
        // to 50 digits, keeps some 10^-19 of u·ln(M0/M) ≈ 11 000 m/s.
        RowCase{"textbook",
                {1000.0f, 0.0f, 1.0f, 3000.0f},
                0,
                {"0", "1", "цель достигнута", "977", "11" GROUP "253.537", "23", "11" GROUP "316.783189158961",
                 "63.24607978396196", "977", "11" GROUP "253.538048390514", "63.24514076844795", "0.23609180441026095",
                 ""},
                {}},
        // Eight halvings: the portion 1/256, counts grouped by three, and the
        // program's gap strays from the exact one, so the row is marked.
        RowCase{"halved",
                {1000.0f, 0.0f, 1.0f, 3000.0f},
                8,
                {"8", "0.00390625", "цель достигнута", "249" GROUP "879", "11" GROUP "200.084", "23.910156",
                 "11" GROUP "200.355887831889", "0.27190345688986095", "249" GROUP "879", "11" GROUP "200.116695878618",
                 "0.23919195327158313", "0.0000033343938534748097", "разность"},
                {MarkReason, MarkReason, MarkReason, MarkReason, MarkReason, MarkReason, MarkReason, MarkReason,
                 MarkReason, MarkReason, MarkReason, MarkReason, MarkReason}},
        // No gas speed: the run faults, and what does not exist says why in its own tooltip.
        RowCase{"no gas speed",
                {1000.0f, 0.0f, 1.0f, 0.0f},
                0,
                {"0", "1", "недопустимая операция", "1000", "0", "0", "нет", "нет", "нет", "нет", "нет", "нет", ""},
                {NoReason, NoReason, "Задайте скорость выбросов газов u больше нуля", NoReason, NoReason, NoReason,
                 MassGone, MassGone, NoGasSpeed, NoGasSpeed, NoGasSpeed, NoGasSpeed, NoReason}}),
    [](const auto& info) {
        std::string name(info.param.name);
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

// The copy for a spreadsheet: the one-line captions, numbers as the chosen
// CSV style writes them (no group spaces, a plain minus, the style's point),
// an empty field where a value is missing, words as the table shows them.
struct CopyCase {
    std::string_view name;
    EjectionInput input;
    int k;
    char point;
    std::string_view row;
};

std::ostream& operator<<(std::ostream& out, const CopyCase& c) { return out << c.name; }

class ConvergenceCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ConvergenceCopyTest, FollowsTheCsvStyle) {
    const CopyCase& c = GetParam();
    ConvergenceRowRun run(c.input, EscapeSpeed, c.k);
    while (!run.Advance(1 << 20)) {
    }
    const std::array rows{run.row()};
    EXPECT_EQ(ConvergenceRowsAsTabText(c.input, EscapeSpeed, rows, c.point),
              "K\tПорция, кг\tИтог\tВыбросов\tСкорость, м/с\tМасса, кг\tНепрерывная скорость, м/с\t"
              "Разность, м/с\tТочно: выбросов\tТочная скорость, м/с\tТочная разность, м/с\t"
              "Разность 2V(m/2) − V(m), м/с\tРешает точность\n" +
                  std::string(c.row) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConvergenceCopyTest,
    ::testing::Values(CopyCase{"point",
                               {1000.0f, 0.0f, 1.0f, 3000.0f},
                               8,
                               '.',
                               "8\t0.00390625\tцель достигнута\t249879\t11200.084\t23.910156\t11200.355887831889\t"
                               "0.27190345688986095\t249879\t11200.116695878618\t0.23919195327158313\t"
                               "3.3343938534748097e-06\tразность"},
                      CopyCase{"comma",
                               {1000.0f, 0.0f, 1.0f, 3000.0f},
                               8,
                               ',',
                               "8\t0,00390625\tцель достигнута\t249879\t11200,084\t23,910156\t11200,355887831889\t"
                               "0,27190345688986095\t249879\t11200,116695878618\t0,23919195327158313\t"
                               "3,3343938534748097e-06\tразность"},
                      // No gas speed: the values that do not exist are left empty.
                      CopyCase{"missing",
                               {1000.0f, 0.0f, 1.0f, 0.0f},
                               0,
                               ',',
                               "0\t1\tнедопустимая операция\t1000\t0\t0\t\t\t\t\t\t\t"}),
    [](const auto& info) { return std::string(info.param.name); });

// zarvel-calc --converge's header: the columns with a key, K and the mark left out.
TEST(ConvergenceColumns, CalculatorHeader) {
    StringSink text;
    {
        CsvWriter csv(text);
        WriteConvergenceHeader(csv);
    }
    EXPECT_EQ(text.text(),
              "portion,outcome,n,speed,mass,continuous_speed,gap,exact_n,exact_speed,exact_gap,combined_gap\n");
}

#undef GROUP

}  // namespace
}  // namespace zarvel
