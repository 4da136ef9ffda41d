// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A row of the convergence series in words, UTF-8: the captions of the
// series' table and the cells of one row, as the study shows them, so that
// every view of the series reads the same.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/convergence.h"
#include "runtime/convergence_cells.h"

namespace zarvel {

enum ConvergenceColumn {
    HalvingsColumn,
    PortionColumn,
    ConvergenceOutcomeColumn,
    EjectionsColumn,
    ConvergenceSpeedColumn,
    ConvergenceMassColumn,
    ConvergenceContinuousColumn,
    ConvergenceGapColumn,
    ExactEjectionsColumn,
    ConvergenceExactSpeedColumn,
    ConvergenceExactGapColumn,
    ConvergenceMarkColumn,
    ConvergenceColumnCount
};

// The captions on one line each; a view short of width breaks them itself.
inline constexpr std::array<std::string_view, ConvergenceColumnCount> ConvergenceColumnCaptions{
    "K",
    "Порция, кг",
    "Итог",
    "Выбросов",
    "Скорость, м/с",
    "Масса, кг",
    "Непрерывная скорость, м/с",
    "Разность, м/с",
    "Точно: выбросов",
    "Точная скорость, м/с",
    "Точная разность, м/с",
    "Решает точность",
};

// The row's cells, one per column: every number in the tables' one notation
// (TableNumber), a missing value «нет», the run's end and the row's mark
// short (runtime/convergence_cells.h). A cell's tooltip is its own reason,
// else, in a marked row, why the row is marked, so that every cell of it
// says so. `input` is the series' own, before the portion is halved.
std::array<ConvergenceCell, ConvergenceColumnCount> ConvergenceRowWords(const EjectionInput& input, float targetSpeed,
                                                                        const ConvergenceRow& row);

}  // namespace zarvel
