// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series' table, UTF-8, described once: ConvergenceColumns
// holds a row per column with its CSV key, its captions, its cell and its
// CSV value. The study's table, its copy, `zarvel-calc --converge` and the
// page build their headers and rows from this table only, so that adding a
// column is the engine's quantity and one row here.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "calc/convergence.h"
#include "text/convergence_cells.h"
#include "text/csv.h"

namespace zarvel {

// Names a column; the rows of ConvergenceColumns give their order.
enum class ConvergenceColumn {
    Halvings,  // K
    Portion,
    Outcome,
    Ejections,
    Speed,
    Mass,
    Continuous,
    Gap,
    ExactEjections,
    ExactSpeed,
    ExactGap,
    CombinedGap,  // the rocket equation minus 2·V(m/2) − V(m)
    Mark,
};

struct ConvergenceColumnRow {
    ConvergenceColumn column;
    // The column's name in `zarvel-calc --converge`'s header, for a program
    // that reads it; empty where that CSV leaves the column out (K is the
    // row's place there, and the mark is the study's own reading).
    std::string_view csvKey;
    // On one line: the copy's header and the page's.
    std::string_view caption;
    // Broken over two lines for a window's header: with the exact columns
    // the table must still fit a window's width, down to the marks.
    std::string_view screenCaption;
    // The cell is words, set to the left and copied as shown; else a number,
    // set to the right and copied as the CSV writes it.
    bool words;
    // The cell as shown, its tooltip only its own reason. `input` is the
    // series' own, before the portion is halved.
    ConvergenceCell (*cell)(const EjectionInput& input, float targetSpeed, const ConvergenceRow& row);
    // The row's value as a CSV field: the shortest text that reads back, an
    // empty field where the value does not exist.
    void (*csvValue)(CsvWriter& csv, const ConvergenceRow& row);
};

namespace detail {
ConvergenceCell HalvingsCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell PortionCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell OutcomeCell(const EjectionInput& input, float targetSpeed, const ConvergenceRow& row);
ConvergenceCell EjectionsCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell SpeedCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell MassCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell ContinuousCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell GapCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell ExactEjectionsCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell ExactSpeedCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell ExactGapCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell CombinedGapCell(const EjectionInput&, float, const ConvergenceRow& row);
ConvergenceCell MarkCell(const EjectionInput&, float, const ConvergenceRow& row);

void HalvingsValue(CsvWriter& csv, const ConvergenceRow& row);
void PortionValue(CsvWriter& csv, const ConvergenceRow& row);
void OutcomeValue(CsvWriter& csv, const ConvergenceRow& row);
void EjectionsValue(CsvWriter& csv, const ConvergenceRow& row);
void SpeedValue(CsvWriter& csv, const ConvergenceRow& row);
void MassValue(CsvWriter& csv, const ConvergenceRow& row);
void ContinuousValue(CsvWriter& csv, const ConvergenceRow& row);
void GapValue(CsvWriter& csv, const ConvergenceRow& row);
void ExactEjectionsValue(CsvWriter& csv, const ConvergenceRow& row);
void ExactSpeedValue(CsvWriter& csv, const ConvergenceRow& row);
void ExactGapValue(CsvWriter& csv, const ConvergenceRow& row);
void CombinedGapValue(CsvWriter& csv, const ConvergenceRow& row);
void MarkValue(CsvWriter& csv, const ConvergenceRow& row);
}  // namespace detail

inline constexpr std::array ConvergenceColumns{
    ConvergenceColumnRow{ConvergenceColumn::Halvings, "", "K", "K", false, detail::HalvingsCell, detail::HalvingsValue},
    ConvergenceColumnRow{ConvergenceColumn::Portion, "portion", "Порция, кг", "Порция,\nкг", false, detail::PortionCell,
                         detail::PortionValue},
    ConvergenceColumnRow{ConvergenceColumn::Outcome, "outcome", "Итог", "Итог", true, detail::OutcomeCell,
                         detail::OutcomeValue},
    ConvergenceColumnRow{ConvergenceColumn::Ejections, "n", "Выбросов", "Выбросов", false, detail::EjectionsCell,
                         detail::EjectionsValue},
    ConvergenceColumnRow{ConvergenceColumn::Speed, "speed", "Скорость, м/с", "Скорость,\nм/с", false, detail::SpeedCell,
                         detail::SpeedValue},
    ConvergenceColumnRow{ConvergenceColumn::Mass, "mass", "Масса, кг", "Масса,\nкг", false, detail::MassCell,
                         detail::MassValue},
    ConvergenceColumnRow{ConvergenceColumn::Continuous, "continuous_speed", "Непрерывная скорость, м/с",
                         "Непрерывная\nскорость, м/с", false, detail::ContinuousCell, detail::ContinuousValue},
    ConvergenceColumnRow{ConvergenceColumn::Gap, "gap", "Разность, м/с", "Разность,\nм/с", false, detail::GapCell,
                         detail::GapValue},
    ConvergenceColumnRow{ConvergenceColumn::ExactEjections, "exact_n", "Точно: выбросов", "Точно:\nвыбросов", false,
                         detail::ExactEjectionsCell, detail::ExactEjectionsValue},
    ConvergenceColumnRow{ConvergenceColumn::ExactSpeed, "exact_speed", "Точная скорость, м/с", "Точная\nскорость, м/с",
                         false, detail::ExactSpeedCell, detail::ExactSpeedValue},
    ConvergenceColumnRow{ConvergenceColumn::ExactGap, "exact_gap", "Точная разность, м/с", "Точная\nразность, м/с",
                         false, detail::ExactGapCell, detail::ExactGapValue},
    ConvergenceColumnRow{ConvergenceColumn::CombinedGap, "combined_gap", "Разность 2V(m/2) − V(m), м/с",
                         "2V(m/2) − V(m):\nразность, м/с", false, detail::CombinedGapCell, detail::CombinedGapValue},
    ConvergenceColumnRow{ConvergenceColumn::Mark, "", "Решает точность", "Решает\nточность", true, detail::MarkCell,
                         detail::MarkValue},
};

inline constexpr std::size_t ConvergenceColumnCount = ConvergenceColumns.size();

// A column's place in the table, so that every view indexes its cells the same way.
constexpr std::size_t ColumnIndex(ConvergenceColumn column) { return static_cast<std::size_t>(column); }

namespace detail {
constexpr bool ColumnsInOrder() {
    for (std::size_t i = 0; i < ConvergenceColumns.size(); ++i) {
        if (ColumnIndex(ConvergenceColumns[i].column) != i) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::ColumnsInOrder(), "the rows of ConvergenceColumns stand in the order of ConvergenceColumn");

// The captions on one line each, in the columns' order.
inline constexpr std::array<std::string_view, ConvergenceColumnCount> ConvergenceColumnCaptions = [] {
    std::array<std::string_view, ConvergenceColumnCount> captions{};
    for (std::size_t i = 0; i < ConvergenceColumnCount; ++i) captions[i] = ConvergenceColumns[i].caption;
    return captions;
}();

// The row's cells, one per column: every number in the tables' one notation
// (TableNumber), a missing value «нет», the run's end and the row's mark
// short (text/convergence_cells.h). A cell's tooltip is its own reason,
// else, in a marked row, why the row is marked, so that every cell of it
// says so. `input` is the series' own, before the portion is halved.
std::array<ConvergenceCell, ConvergenceColumnCount> ConvergenceRowWords(const EjectionInput& input, float targetSpeed,
                                                                        const ConvergenceRow& row);

// `zarvel-calc --converge`'s header: the keys of the columns that have one.
void WriteConvergenceHeader(CsvWriter& csv);
// The row's values in those columns.
void WriteConvergenceRow(CsvWriter& csv, const ConvergenceRow& row);

// The rows under the one-line captions as tab-separated text with "\n" line
// ends, for a spreadsheet's clipboard: numbers as the CSV writer writes them
// with `decimalPoint` (no group spaces, a plain minus, an empty field for a
// missing value), words as the table shows them.
std::string ConvergenceRowsAsTabText(const EjectionInput& input, float targetSpeed,
                                     std::span<const ConvergenceRow> rows, char decimalPoint);

}  // namespace zarvel
