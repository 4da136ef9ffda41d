// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence table's cells and the chart's note in words, UTF-8: each
// cell short enough that the gap stays on screen, with what it leaves out
// (the reason a value is missing, why a row is marked, how a run stopped) in
// its tooltip, said once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "calc/convergence.h"

namespace zarvel {

struct ConvergenceCell {
    std::string text;
    std::string toolTip;  // empty where the text says it all
};

// The value in the tables' one notation (TableNumber: the shortest digits that
// read back, grouped by three), or «нет» with the reason in the tooltip.
ConvergenceCell ConvergenceValueCell(const Quantity<double>& value);
// The count in the same notation, or «нет» with the reason in the tooltip.
ConvergenceCell ConvergenceCountCell(const Quantity<std::int64_t>& count);

// The short name of how the row's run ended (OutcomeName); for a fault its
// full description in the tooltip. `input` is the series' own, before the
// portion is halved.
ConvergenceCell ConvergenceOutcomeCell(const EjectionInput& input, float targetSpeed, const ConvergenceRow& row);

// "10 %": how far a program gap may stray from the exact one unmarked.
std::string GapStrayPercent();

// Empty for a row that does not show precision at work; else which mark, in
// a word or two, and why in the tooltip.
ConvergenceCell ConvergenceMarkCell(const ConvergenceRow& row);

// The line under the chart on the gaps it cannot draw where they belong: the
// rows K whose program gap is missing, and on a logarithmic axis those whose
// program gap is zero or negative and is marked at the axis' lower edge.
// Empty when every gap is drawn.
std::string ConvergenceChartNote(std::span<const ConvergenceRow> rows, bool logarithmic);

}  // namespace zarvel
