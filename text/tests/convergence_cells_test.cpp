// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence table's cells stay short and keep their reasons for the
// tooltip; the chart's note names every gap it cannot draw where it belongs.
#include "text/convergence_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "text/messages.h"
#include "text/table_number.h"

namespace zarvel {
namespace {

// A plain substring search lets the tests ask for a phrase without fixing the sentence around it.
// An empty `part` is found in any text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ConvergenceCells, AMissingValueIsShortWithItsReasonInTheTooltip) {
    const Quantity<double> missing{std::nullopt, Absence::MassRatioNotPositive};
    // The two cells get different reasons, so one fixed text for all missing values would not pass
    // the checks after the loop.
    for (const ConvergenceCell& cell :
         {ConvergenceValueCell(missing), ConvergenceCountCell({std::nullopt, Absence::NeverPasses})}) {
        EXPECT_EQ(cell.text, "нет");
        EXPECT_FALSE(cell.toolTip.empty());
    }
    EXPECT_TRUE(Has(ConvergenceValueCell(missing).toolTip, DescribeAbsence(Absence::MassRatioNotPositive)));
    EXPECT_TRUE(Has(ConvergenceCountCell({std::nullopt, Absence::NeverPasses}).toolTip,
                    DescribeAbsence(Absence::NeverPasses)));
}

TEST(ConvergenceCells, AValueIsItsNumberAlone) {
    // Only the value is given: a number needs no reason, so its tooltip must be empty.
    const ConvergenceCell gap = ConvergenceValueCell({-0.127887583005245});
    EXPECT_EQ(gap.text, TableNumber(-0.127887583005245));
    EXPECT_EQ(gap.toolTip, "");
    const ConvergenceCell count = ConvergenceCountCell({999513});
    EXPECT_EQ(count.text, TableNumber(std::int64_t{999513}));
    EXPECT_EQ(count.toolTip, "");
}

TEST(ConvergenceCells, AFaultIsNamedShortAndDescribedForTheRowsPortion) {
    // m = 100 kg of 1000: the mass reaches zero and the next ejection divides by it.
    const EjectionInput input{1000, 0, 100, 3000};
    // The lambda is called at once, which lets `rows` be const although the callback fills the
    // vector row by row.
    const std::vector<ConvergenceRow> rows = [&] {
        std::vector<ConvergenceRow> all;
        RunConvergence(input, EscapeSpeed, 1, 1, {}, [&](const ConvergenceRow& row) { all.push_back(row); });
        return all;
    }();
    // The portions are 100 kg and its half, 50: they use up 1000 kg in exactly 10 and 20
    // ejections, before the speed reaches the target, so both runs end at a mass of zero. ASSERT
    // also guards rows[0] further down.
    ASSERT_EQ(rows.size(), 2u);
    for (const ConvergenceRow& row : rows) {
        ASSERT_TRUE(row.Outcome.fault);
        const ConvergenceCell cell = ConvergenceOutcomeCell(input, EscapeSpeed, row);
        EXPECT_EQ(cell.text, "деление на ноль");
        // `input` holds the undivided 100 kg, so the expected sentence is built from the row's own
        // portion; with `input` itself the second row would be described by the wrong one.
        const EjectionInput rowInput{input.ShipMass, input.StartSpeed, row.Portion, input.GasSpeed};
        EXPECT_EQ(cell.toolTip, DescribeFault(rowInput, row.Outcome, EscapeSpeed));
    }
    // A copy that differs by the fault alone shows that the tooltip comes from the fault.
    ConvergenceRow reached = rows[0];
    reached.Outcome.fault.reset();
    EXPECT_EQ(ConvergenceOutcomeCell(input, EscapeSpeed, reached).toolTip, "");
}

// Makes a row by hand from K and the gap, with the portion fixed at 1 whatever K is. `why` may
// stay set beside a gap, as it matters only when the gap is missing.
ConvergenceRow Row(int k, std::optional<double> gap, Absence why = Absence::MassRatioNotPositive) {
    ConvergenceRow row{};
    row.K = k;
    row.Portion = 1.0f;
    row.Gap = {gap, why};
    return row;
}

struct MarkCase {
    const char* name;
    // In order: the gap strays, the portion is too small for the spacing of the numbers.
    ConvergenceMarks marks;
    // Without a program gap the first mark keeps its short word but gives another reason in the
    // tooltip.
    bool programGap;
    std::string text;
    std::vector<std::string> reasons;  // each in the tooltip
    // Last and with a default, so that only NoEjection has to give it.
    std::int64_t ejections = 977;      // none: the row computed nothing to weigh
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class MarkCell : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkCell, SaysWhichMarkShortAndWhyInTheTooltip) {
    const MarkCase& c = GetParam();
    // The optional is spelled out because 1.5 and std::nullopt have no common type for ?:. The
    // size of the gap decides nothing here, as the marks are set by hand below.
    ConvergenceRow row = Row(3, c.programGap ? std::optional<double>(1.5) : std::nullopt);
    row.Marks = c.marks;
    row.Outcome.state.EjectionCount = c.ejections;
    const ConvergenceCell cell = ConvergenceMarkCell(row);
    EXPECT_EQ(cell.text, c.text);
    for (const std::string& reason : c.reasons) EXPECT_TRUE(Has(cell.toolTip, reason)) << cell.toolTip;
    // Works both ways: a tooltip where no reason is expected fails too. NoEjection needs this, as
    // both its marks are set and yet nothing may be shown.
    EXPECT_EQ(cell.toolTip.empty(), c.reasons.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkCell,
    ::testing::Values(
        MarkCase{"None", {}, true, "", {}},
        MarkCase{"GapStrays", {true, false}, true, "разность", {"больше чем на 10\u00A0%"}},
        MarkCase{"GapMissing", {true, false}, false, "разность", {"у программы разности с непрерывной формулой нет"}},
        MarkCase{"PortionBelowSpacing", {false, true}, true, "порция", {"половины шага чисел одинарной точности"}},
        MarkCase{"Both",
                 {true, true},
                 true,
                 "разность, порция",
                 {"больше чем на 10\u00A0%", "половины шага чисел одинарной точности"}},
        // The start speed already past the target: no ejection, no word on precision.
        MarkCase{"NoEjection", {true, true}, true, "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoteCase {
    const char* name;
    bool logarithmic;
    std::vector<std::string> phrases;  // each in the note
    std::vector<std::string> absent;   // none in it
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class ChartNote : public ::testing::TestWithParam<NoteCase> {};

// Rows in the order they may come: two without a program gap, two below zero, one zero.
const std::vector<ConvergenceRow> NoteRows{Row(16, -0.128),      Row(1, std::nullopt), Row(3, 2.5),
                                           Row(0, std::nullopt), Row(20, -158.2),      Row(9, 0.0)};

TEST_P(ChartNote, NamesEveryGapNotDrawnWhereItBelongs) {
    const NoteCase& c = GetParam();
    const std::string note = ConvergenceChartNote(NoteRows, c.logarithmic);
    for (const std::string& phrase : c.phrases) EXPECT_TRUE(Has(note, phrase)) << note;
    for (const std::string& phrase : c.absent) EXPECT_FALSE(Has(note, phrase)) << note;
}

// A logarithmic axis has no place for zero or less, so the gaps −0.128, −158.2 and 0 are named by
// their K, sorted: 9, 16 and 20. K = 3 has the gap 2.5 and is drawn, hence no digit 3 in the note.
// On the linear axis K = 16 is drawn as well, and only the two rows without a gap remain.
INSTANTIATE_TEST_SUITE_P(
    Axes, ChartNote,
    ::testing::Values(
        NoteCase{"Logarithmic",
                 true,
                 {"при K\u00A0=\u00A09, 16 и 20 не больше нуля", "у нижнего края",
                  "Разности программы нет при K\u00A0=\u00A00 и 1: " + DescribeAbsence(Absence::MassRatioNotPositive)},
                 {"3"}},
        // A linear axis draws the negative gaps where they are.
        NoteCase{"Linear", false, {"Разности программы нет при K\u00A0=\u00A00 и 1"}, {"у нижнего края", "16"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvergenceChartNote, EmptyWhenEveryGapIsDrawn) {
    // Both gaps are positive, so even the logarithmic axis, the stricter one, can draw them.
    const std::vector<ConvergenceRow> rows{Row(0, 63.2), Row(1, 31.1)};
    EXPECT_EQ(ConvergenceChartNote(rows, true), "");
    // No rows give no note, rather than a sentence with an empty list of K.
    EXPECT_EQ(ConvergenceChartNote({}, false), "");
}

}  // namespace
}  // namespace zarvel
