// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the runs pinned beside the current one, UTF-8: each is named
// in the chart's legend and in the comparison panel's table by what differs
// from the run on show ("m = 10 кг"), and the table gives its inputs, its
// count, its speed and its gap.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/ejection.h"
#include "calc/pinned_runs.h"
#include "calc/rocket_comparison.h"
#include "text/enum_array.h"

namespace zarvel {

// What `pinned` changes against `current`, field by field in the order of the
// inputs: "m = 10 кг", "M0 = 2000 кг, u = 2000 м/с", "цель = 7900 м/с" for
// another target, or "тот же расчёт" when nothing does. Fields are compared
// as the pins are told apart (calc/pinned_runs.h: SameInputValue).
std::string RunDifferenceName(const EjectionInput& pinned, float pinnedTarget, const EjectionInput& current,
                              float currentTarget);

// The columns of the pinned runs' table, left to right.
enum class PinnedRunColumn {
    Name,
    Inputs,
    Count,
    Speed,
    Gap,
};
inline constexpr std::size_t PinnedRunColumnCount = 5;
template <typename T>
using PinnedRunColumns = EnumArray<PinnedRunColumn, T, PinnedRunColumnCount>;

inline constexpr PinnedRunColumns<std::string_view> PinnedRunCaptions{{
    "Отличие",
    "M0; V0; m; u",
    "Выбросов",
    "Скорость, м/с",
    "Разность, м/с",
}};

// One row of the table: `name` (RunDifferenceName), the four inputs
// "1000; 0; 1; 3000", the count grouped as messages group it, the speed the
// run ended with, and the gap of the continuous formula to six digits, or
// "нет: <why>".
PinnedRunColumns<std::string> PinnedRunRow(std::string name, const EjectionInput& input, const EjectionOutcome& outcome,
                                           const RocketComparison& comparison);

// What a press of «Закрепить расчёт» did, for the line under the table:
// empty for a run pinned into a free place.
std::string_view PinResultWords(PinResult result);

}  // namespace zarvel
