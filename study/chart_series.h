// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the study chart draws for a range of a recorded run: the engine's
// per-column minima and maxima turned into points, so that a run of millions
// of ejections is drawn from a few thousand points and no step is hidden.
// No widgets here, so that the tests and the benchmark build the very data
// the chart shows.
#pragma once

#include <QVector>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "calc/recorded_run.h"

namespace zarvel {

enum class ChartView {
    ByEjection,    // speed against the ejection number
    ByLogMass,     // speed against ln(M0/M): the rocket equation is a straight line of slope u
    Difference,    // continuous speed minus the program's, against the ejection number
};

// ln(M0/M) at every stride-th state, to find which ejections an interval of
// the ln(M0/M) axis covers without replaying the run. Built once per run, off
// the GUI thread; at most about 65 000 entries whatever the run's length.
struct MassIndex {
    // The states 0, stride, 2·stride, … up to the last state where ln(M0/M)
    // exists (M0/M positive and finite), and that last state itself; empty
    // when it does not exist even at the start.
    std::vector<std::int64_t> counts;
    std::vector<double> logMass;  // ln(M0/M) at each of those states: monotone
};

// Reads the run once in long runs of states. Nothing when `stop` was requested.
std::optional<MassIndex> BuildMassIndex(const RecordedRun& run, std::stop_token stop = {});

// ln(M0/M) at mass M, or nothing where M0/M is not positive and finite.
std::optional<double> LogMassRatio(const EjectionInput& input, float mass);

struct ChartCurve {
    QVector<double> keys;    // rising (equal keys follow each other within a column)
    QVector<double> values;
};

struct ChartData {
    // Each column of states the engine summarised, in key order; empty when the
    // range is short enough to be drawn state by state.
    std::vector<ColumnSummary> columns;
    // The program's speed (ByEjection, ByLogMass) or the gap (Difference).
    ChartCurve program;
    // The continuous speed at the same masses (not in the Difference view).
    ChartCurve continuous;
};

// The keys the whole run spans in `view`: [0, count] or [0, ln(M0/M) at the
// last state where it exists]; nothing when the view has no point at all.
std::optional<std::pair<double, double>> FullKeyRange(const RecordedRun& run, const MassIndex& index,
                                                      ChartView view);

// The points for the keys lo … hi drawn `columns` pixel columns wide. Ranges
// of at most `columns` * 4 states are drawn state by state, longer ones from
// the engine's column summaries: per column its first value, its minimum and
// maximum (in the order a rising or a falling column passes them) and its last.
ChartData BuildChartData(const RecordedRun& run, const MassIndex& index, ChartView view, double lo, double hi,
                         int columns);

}  // namespace zarvel
