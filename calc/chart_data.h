// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the study chart draws for a range of a recorded run in one of its
// views: the engine's per-column minima and maxima turned into points, so
// that a run of millions of ejections is drawn from a few thousand points and
// no step is hidden. Plain C++, so that the tests, the benchmarks and any
// page that draws the chart build the very data the window shows.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "calc/chart_views.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"

namespace zarvel {

struct ChartCurve {
    std::vector<double> keys;  // rising (equal keys follow each other within a column)
    std::vector<double> values;
};

struct ChartData {
    // Each column of states the engine summarised, in key order; empty when the
    // range is short enough to be drawn state by state.
    std::vector<ColumnSummary> columns;
    // The view's value: the program's speed, or the gap.
    ChartCurve program;
    // The continuous speed at the same masses, in the views that draw it.
    ChartCurve continuous;
};

// The keys the whole run spans in `view`: [0, count] or [0, ln(M0/M) at the
// last state where it exists]; nothing when the view has no point at all.
std::optional<std::pair<double, double>> FullKeyRange(const RecordedRun& run, const MassIndex& index, ChartView view);

// The points for the keys lo … hi drawn `columns` pixel columns wide. Ranges
// of at most `columns` * 4 states are drawn state by state, longer ones from
// the engine's column summaries: per column its first value, its minimum and
// maximum (in the order a rising or a falling column passes them) and its last.
ChartData BuildChartData(const RecordedRun& run, const MassIndex& index, ChartView view, double lo, double hi,
                         int columns);

}  // namespace zarvel
