// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/convergence_row_words.h"

#include "runtime/table_number.h"

namespace zarvel {

// Builds the cells from the row's single-precision state, its continuous and exact values and its
// mark, then makes a second pass over the tooltips.
std::array<ConvergenceCell, ConvergenceColumnCount> ConvergenceRowWords(const EjectionInput& input, float targetSpeed,
                                                                        const ConvergenceRow& row) {
    const EjectionResult& state = row.Outcome.state;
    const ConvergenceCell mark = ConvergenceMarkCell(row);
    // The order here must follow ConvergenceColumn, since a cell is matched to its caption by
    // position alone. Leaving one out still compiles: the later cells shift left and the last is
    // empty.
    std::array<ConvergenceCell, ConvergenceColumnCount> cells{
        ConvergenceCell{std::to_string(row.K), {}},
        ConvergenceCell{TableNumber(row.Portion), {}},
        ConvergenceOutcomeCell(input, targetSpeed, row),
        ConvergenceCell{TableNumber(state.EjectionCount), {}},
        ConvergenceCell{TableNumber(state.Speed), {}},
        ConvergenceCell{TableNumber(state.ShipMass), {}},
        ConvergenceValueCell(row.ContinuousSpeed),
        ConvergenceValueCell(row.Gap),
        ConvergenceCountCell(row.Exact.Count),
        ConvergenceValueCell(row.Exact.Speed),
        ConvergenceValueCell(row.Exact.Gap),
        mark,
    };
    for (ConvergenceCell& cell : cells) {
        // A cell with its own reason keeps it; the others take the mark's.
        if (cell.toolTip.empty()) {
            cell.toolTip = mark.toolTip;
        }
    }
    return cells;
}

}  // namespace zarvel
