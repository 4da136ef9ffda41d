// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/convergence_row_words.h"

#include "text/outcome_words.h"
#include "text/table_number.h"

namespace zarvel {
namespace {

// Supplies the functions that the column table points to, in pairs: one makes the cell shown on
// screen, the other writes the same quantity as a CSV field. The functions at the end walk that
// table in order, so screen row, CSV and clipboard copy agree on the columns. A missing quantity
// still writes an empty field, which keeps the later fields of the row under their own headers.
// The writer holds an open row between calls, so each row has to be closed with endRow before the
// next begins.
void WriteQuantity(CsvWriter& csv, const Quantity<double>& quantity) {
    quantity.Value ? csv.field(*quantity.Value) : csv.empty();
}

}  // namespace

namespace detail {

// The unused parameters stay so that every cell function fits the one pointer type in
// ConvergenceColumnRow; only the outcome cell reads them.
ConvergenceCell HalvingsCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return {std::to_string(row.K), {}};
}
ConvergenceCell PortionCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return {TableNumber(row.Portion), {}};
}
ConvergenceCell OutcomeCell(const EjectionInput& input, float targetSpeed, const ConvergenceRow& row) {
    return ConvergenceOutcomeCell(input, targetSpeed, row);
}
ConvergenceCell EjectionsCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return {TableNumber(row.Outcome.state.EjectionCount), {}};
}
ConvergenceCell SpeedCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return {TableNumber(row.Outcome.state.Speed), {}};
}
ConvergenceCell MassCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return {TableNumber(row.Outcome.state.ShipMass), {}};
}
ConvergenceCell ContinuousCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceValueCell(row.ContinuousSpeed);
}
ConvergenceCell GapCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceValueCell(row.Gap);
}
ConvergenceCell ExactEjectionsCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceCountCell(row.Exact.Count);
}
ConvergenceCell ExactSpeedCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceValueCell(row.Exact.Speed);
}
ConvergenceCell ExactGapCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceValueCell(row.Exact.Gap);
}
ConvergenceCell CombinedGapCell(const EjectionInput&, float, const ConvergenceRow& row) {
    return ConvergenceValueCell(row.CombinedGap);
}
ConvergenceCell MarkCell(const EjectionInput&, float, const ConvergenceRow& row) { return ConvergenceMarkCell(row); }

// K has no CSV key, so WriteConvergenceRow skips it; the tab-separated copy is what calls this.
void HalvingsValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(row.K); }
void PortionValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(row.Portion); }
// Writes the outcome's token, while the screen and the tab-separated copy show the words from
// OutcomeCell.
void OutcomeValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(OutcomeToken(row.Outcome)); }
void EjectionsValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(row.Outcome.state.EjectionCount); }
void SpeedValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(row.Outcome.state.Speed); }
void MassValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(row.Outcome.state.ShipMass); }
void ContinuousValue(CsvWriter& csv, const ConvergenceRow& row) { WriteQuantity(csv, row.ContinuousSpeed); }
void GapValue(CsvWriter& csv, const ConvergenceRow& row) { WriteQuantity(csv, row.Gap); }
void ExactEjectionsValue(CsvWriter& csv, const ConvergenceRow& row) {
    // The count is a 64-bit integer, so it goes to the writer's integer overload instead of
    // through WriteQuantity, which takes doubles.
    row.Exact.Count.Value ? csv.field(*row.Exact.Count.Value) : csv.empty();
}
void ExactSpeedValue(CsvWriter& csv, const ConvergenceRow& row) { WriteQuantity(csv, row.Exact.Speed); }
void ExactGapValue(CsvWriter& csv, const ConvergenceRow& row) { WriteQuantity(csv, row.Exact.Gap); }
void CombinedGapValue(CsvWriter& csv, const ConvergenceRow& row) { WriteQuantity(csv, row.CombinedGap); }
void MarkValue(CsvWriter& csv, const ConvergenceRow& row) { csv.field(ConvergenceMarkCell(row).text); }

}  // namespace detail

std::array<ConvergenceCell, ConvergenceColumnCount> ConvergenceRowWords(const EjectionInput& input, float targetSpeed,
                                                                        const ConvergenceRow& row) {
    std::array<ConvergenceCell, ConvergenceColumnCount> cells;
    for (std::size_t i = 0; i < ConvergenceColumnCount; ++i) {
        // Position i is also the column's enum value, which the header's static_assert checks; the
        // lookup of the mark's cell below relies on it.
        cells[i] = ConvergenceColumns[i].cell(input, targetSpeed, row);
    }
    // A reference into the array being changed: the loop leaves it as it is, because a non-empty
    // mark tooltip is skipped and an empty one is only assigned to itself.
    const std::string& markTip = cells[ColumnIndex(ConvergenceColumn::Mark)].toolTip;
    for (ConvergenceCell& cell : cells) {
        // A cell's own reason wins: in a marked row a missing gap still explains why it is
        // missing, while the plain speed beside it takes the mark's reason.
        if (cell.toolTip.empty()) {
            cell.toolTip = markTip;
        }
    }
    return cells;
}

void WriteConvergenceHeader(CsvWriter& csv) {
    for (const ConvergenceColumnRow& column : ConvergenceColumns) {
        // WriteConvergenceRow uses the same test; if the two differed, values would slide under
        // the wrong keys.
        if (!column.csvKey.empty()) csv.field(column.csvKey);
    }
    csv.endRow();
}

void WriteConvergenceRow(CsvWriter& csv, const ConvergenceRow& row) {
    for (const ConvergenceColumnRow& column : ConvergenceColumns) {
        if (!column.csvKey.empty()) column.csvValue(csv, row);
    }
    csv.endRow();
}

std::string ConvergenceRowsAsTabText(const EjectionInput& input, float targetSpeed,
                                     std::span<const ConvergenceRow> rows, char decimalPoint) {
    StringSink text;
    {
        // The writer keeps a reference to the sink and buffers its output, so this block ends its
        // life before the text is moved out.
        CsvWriter csv(text, CsvStyle{'\t', decimalPoint});
        for (const ConvergenceColumnRow& column : ConvergenceColumns) {
            // All columns are copied here, K and the mark included, though neither has a CSV key.
            csv.field(column.caption);
        }
        csv.endRow();
        for (const ConvergenceRow& row : rows) {
            for (const ConvergenceColumnRow& column : ConvergenceColumns) {
                // Numbers bypass their cells because those are grouped for reading; the writer's
                // form uses the requested decimal point, which a spreadsheet can parse.
                if (column.words) {
                    csv.field(column.cell(input, targetSpeed, row).text);
                } else {
                    column.csvValue(csv, row);
                }
            }
            csv.endRow();
        }
        // Hands the buffered tail to the sink, so the destructor has nothing left to write.
        csv.flush();
    }
    return std::move(text).take();
}

}  // namespace zarvel
