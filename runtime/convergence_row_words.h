// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A row of the convergence series in words, UTF-8: the captions of the
// series' table and the texts of one row, as the study shows them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/convergence.h"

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
    ConvergenceColumnCount
};

inline constexpr std::array<std::string_view, ConvergenceColumnCount> ConvergenceColumnCaptions{
    "K", "Порция, кг", "Итог", "Выбросов", "Скорость, м/с", "Масса, кг", "Непрерывная скорость, м/с", "Разность, м/с",
};

// The row's texts, one per column: the singles as the form writes them, the
// count grouped, the continuous speed to nine digits and the gap to six, or
// why they do not exist.
std::array<std::string, ConvergenceColumnCount> ConvergenceRowWords(const ConvergenceRow& row);

}  // namespace zarvel
