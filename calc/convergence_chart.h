// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the convergence chart draws, worked out once for every front end: the
// gap against the portion on a logarithmic portion axis, the value axis
// logarithmic while every exact gap is positive (it then halves with the
// portion: a straight line of slope 1), and the gaps such an axis cannot
// hold marked at its lower edge. Plain C++ with no Qt.
#pragma once

#include <span>
#include <vector>

#include "calc/convergence.h"

namespace zarvel {

// One point of a graph: the portion and the value drawn for it.
struct ChartPoint {
    double Key;
    double Value;
    bool operator==(const ChartPoint&) const = default;
};

// An axis from Lower to Upper.
struct AxisRange {
    double Lower;
    double Upper;
    bool operator==(const AxisRange&) const = default;
};

// The chart of a series; every graph's points lie in rising portions (the
// rows from the last K to the first).
struct ConvergenceChart {
    // The program's finite gaps the value axis can hold.
    std::vector<ChartPoint> ProgramGaps;
    // The finite exact gaps.
    std::vector<ChartPoint> ExactGaps;
    // The gaps left by two runs together, 2·V(m/2) − V(m): those a
    // logarithmic axis can hold (they fall four times with each halving).
    std::vector<ChartPoint> CombinedGaps;
    // The program's finite gaps ≤ 0 a logarithmic value axis cannot hold,
    // drawn at its lower edge (as triangles pointing down).
    std::vector<ChartPoint> BelowAxis;
    // Where single precision decides the row: around the program's point as
    // drawn (at the edge when it is below the axis), else the exact one's.
    std::vector<ChartPoint> Marked;
    // The portion axis, always logarithmic.
    AxisRange Portions;
    // The value axis; logarithmic when Logarithmic.
    AxisRange Gaps;
    bool Logarithmic = false;
};

// The chart of `rows` (in any order; a row with no positive portion has no
// place on the portion axis). `portion`, the run's own portion, places the
// portion axis while no row can (0: no run).
ConvergenceChart ConvergenceChartOf(std::span<const ConvergenceRow> rows, float portion);

}  // namespace zarvel
