// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the convergence chart draws of a series: the value axis' scale and
// ranges follow the rows alone, a gap the logarithmic axis cannot hold is
// drawn at its edge, and the points rise with the portion whatever order the
// rows came in.
#include "calc/convergence_chart.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace zarvel {

void PrintTo(const ChartPoint& point, std::ostream* out) { *out << "(" << point.Key << ", " << point.Value << ")"; }
void PrintTo(const AxisRange& range, std::ostream* out) { *out << "[" << range.Lower << ", " << range.Upper << "]"; }

namespace {

Quantity<double> GapOf(std::optional<double> value) {
    return value ? Quantity<double>{value, {}} : Quantity<double>{std::nullopt, Absence::MassRatioNotPositive};
}

// A row with the portion m/2^k and its gaps; `strays` marks it, and it ejected
// `ejections` times (a row with none is never shown as marked).
ConvergenceRow Row(int k, float portion, std::optional<double> gap, std::optional<double> exactGap, bool strays = false,
                   std::int64_t ejections = 10) {
    ConvergenceRow row{};
    row.K = k;
    row.Portion = portion;
    row.Outcome.state.EjectionCount = ejections;
    row.Gap = GapOf(gap);
    row.Exact.Gap = GapOf(exactGap);
    row.Marks.GapStrays = strays;
    return row;
}

struct ChartCase {
    const char* name;
    std::vector<ConvergenceRow> rows;
    float portion;  // the run's own
    bool logarithmic;
    AxisRange portions;
    AxisRange gaps;
    std::vector<ChartPoint> program;
    std::vector<ChartPoint> exact;
    std::vector<ChartPoint> belowAxis;
    std::vector<ChartPoint> marked;
};

void PrintTo(const ChartCase& c, std::ostream* out) { *out << c.name; }

class Chart : public ::testing::TestWithParam<ChartCase> {};

TEST_P(Chart, DrawsTheRowsOfThisSeries) {
    const ChartCase& c = GetParam();
    const ConvergenceChart chart = ConvergenceChartOf(c.rows, c.portion);
    EXPECT_EQ(chart.Logarithmic, c.logarithmic);
    EXPECT_EQ(chart.Portions, c.portions);
    EXPECT_EQ(chart.Gaps, c.gaps);
    EXPECT_EQ(chart.ProgramGaps, c.program);
    EXPECT_EQ(chart.ExactGaps, c.exact);
    EXPECT_EQ(chart.BelowAxis, c.belowAxis);
    EXPECT_EQ(chart.Marked, c.marked);
}

// The ranges are written as the chart works them out, a factor 1.5 (6 under
// marks at the edge) around a logarithmic span and a twelfth of a linear one.
INSTANTIATE_TEST_SUITE_P(
    Series, Chart,
    ::testing::Values(
        ChartCase{"NoRowsYetAtTheRunsPortion", {}, 2.0f, false, {2.0 / 1.5, 2.0 * 1.5}, {0.0, 1.0}, {}, {}, {}, {}},
        ChartCase{"NoRowsAndNoRun", {}, 0.0f, false, {0.1, 10.0}, {0.0, 1.0}, {}, {}, {}, {}},
        ChartCase{"OneRow",
                  {Row(0, 1.0f, 3.0, 3.5)},
                  1.0f,
                  true,
                  {1.0 / 1.5, 1.5},
                  {3.0 / 1.5, 3.5 * 1.5},
                  {{1.0, 3.0}},
                  {{1.0, 3.5}},
                  {},
                  {}},
        // Up to K = 1 the axes hold these two rows, not the run's portion
        // nor a longer series'.
        ChartCase{"KOfOneFollowsTheData",
                  {Row(0, 4.0f, 8.0, 8.0), Row(1, 2.0f, 4.0, 4.0)},
                  100.0f,
                  true,
                  {2.0 / 1.5, 4.0 * 1.5},
                  {4.0 / 1.5, 8.0 * 1.5},
                  {{2.0, 4.0}, {4.0, 8.0}},
                  {{2.0, 4.0}, {4.0, 8.0}},
                  {},
                  {}},
        ChartCase{"RowsInAnyOrderRiseWithThePortion",
                  {Row(2, 0.25f, 0.5, 0.5), Row(0, 1.0f, 2.0, 2.0), Row(1, 0.5f, 1.0, 1.0)},
                  1.0f,
                  true,
                  {0.25 / 1.5, 1.5},
                  {0.5 / 1.5, 2.0 * 1.5},
                  {{0.25, 0.5}, {0.5, 1.0}, {1.0, 2.0}},
                  {{0.25, 0.5}, {0.5, 1.0}, {1.0, 2.0}},
                  {},
                  {}},
        // Every exact gap ≤ 0: a linear axis, each gap where it lies.
        ChartCase{"AllGapsAtMostZero",
                  {Row(0, 1.0f, -1.0, -1.0), Row(1, 0.5f, 0.0, -0.5)},
                  1.0f,
                  false,
                  {0.5 / 1.5, 1.5},
                  {-1.0 - 1.0 / 12.0, 0.0 + 1.0 / 12.0},
                  {{0.5, 0.0}, {1.0, -1.0}},
                  {{0.5, -0.5}, {1.0, -1.0}},
                  {},
                  {}},
        // One gap alone on a linear axis: half a metre per second to spare.
        ChartCase{"OneGapOnALinearAxis",
                  {Row(0, 1.0f, std::nullopt, -3.0)},
                  1.0f,
                  false,
                  {1.0 / 1.5, 1.5},
                  {-3.5, -2.5},
                  {},
                  {{1.0, -3.0}},
                  {},
                  {}},
        // Positive exact gaps and a program gap below zero: the axis stays
        // logarithmic, with room below for the program's gap marked at its
        // edge, twice the axis' lower end; the ring goes where it is drawn.
        ChartCase{"MixedSignsMarkAtTheEdge",
                  {Row(0, 1.0f, 2.0, 2.0), Row(1, 0.5f, -0.1, 1.0, true)},
                  1.0f,
                  true,
                  {0.5 / 1.5, 1.5},
                  {1.0 / 6.0, 2.0 * 1.5},
                  {{1.0, 2.0}},
                  {{0.5, 1.0}, {1.0, 2.0}},
                  {{0.5, 1.0 / 6.0 * 2.0}},
                  {{0.5, 1.0 / 6.0 * 2.0}}},
        // An exact gap below zero makes the value axis linear: the program's
        // negative gap is drawn where it lies, not at an edge.
        ChartCase{"MixedSignsOfTheExactGap",
                  {Row(0, 1.0f, 1.0, 1.0), Row(1, 0.5f, -0.5, -0.5)},
                  1.0f,
                  false,
                  {0.5 / 1.5, 1.5},
                  {-0.5 - 1.5 / 12.0, 1.0 + 1.5 / 12.0},
                  {{0.5, -0.5}, {1.0, 1.0}},
                  {{0.5, -0.5}, {1.0, 1.0}},
                  {},
                  {}},
        // Without a program gap the ring goes round the exact one; a marked
        // row that never ejected computed nothing to weigh and gets none.
        ChartCase{"RingsWhereAGapIsDrawn",
                  {Row(0, 1.0f, std::nullopt, 2.0, true), Row(1, 0.5f, 1.0, 1.0, true, 0)},
                  1.0f,
                  true,
                  {0.5 / 1.5, 1.5},
                  {1.0 / 1.5, 2.0 * 1.5},
                  {{0.5, 1.0}},
                  {{0.5, 1.0}, {1.0, 2.0}},
                  {},
                  {{1.0, 2.0}}},
        // A row with no positive portion has no place on the portion axis.
        ChartCase{"NoPlaceWithoutAPortion",
                  {Row(0, 1.0f, 2.0, 2.0), Row(1, 0.0f, 5.0, 5.0)},
                  1.0f,
                  true,
                  {1.0 / 1.5, 1.5},
                  {2.0 / 1.5, 2.0 * 1.5},
                  {{1.0, 2.0}},
                  {{1.0, 2.0}},
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<ChartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zarvel
