// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run beside the rocket equation, in words: the captions and values the
// study window's comparison panel shows, and the lines `zarvel-calc
// --compare` prints. The two share their captions where they say the same;
// where they differ (the window names "the target", the command line its
// speed), both forms are here; both print the same digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ejection.h"
#include "calc/rocket_comparison.h"
#include "text/enum_array.h"

namespace zarvel {

// The rows of the comparison panel, top to bottom.
enum class ComparisonRow {
    Program,
    ExactSpeed,
    ExactCount,
    ContinuousSpeed,
    ContinuousTarget,
    Gap,
    // The model's error: its shortfall estimated and measured, the rule
    // that counts each gain against the ship after the throw, and the rocket
    // equation between the two.
    ShortfallEstimate,
    ShortfallMeasured,
    AfterThrow,
    BetweenRules,
    Explanation,
};
inline constexpr std::size_t ComparisonRowCount = 11;
template <typename T>
using ComparisonRows = EnumArray<ComparisonRow, T, ComparisonRowCount>;

// The panel's captions, UTF-8; the explanation's is its accessible name only.
// The formula is joined (no-break spaces, a word joiner after the slash) so
// that a narrow panel wraps around it, never inside it.
inline constexpr ComparisonRows<std::string_view> ComparisonCaptions{{
    "Программа (одинарная точность)",
    "Те же выбросы в точной арифметике",
    "Выбросов до цели в точной арифметике",
    "Непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M) при той же массе",
    "Непрерывный корабль проходит цель",
    "Разность: непрерывная − программа",
    "Оценка недобора модели u·m/\u20602·(1/\u2060M\u00A0−\u00A01/\u2060M0)",
    "Недобор в точной арифметике (формула при массе M0\u00A0−\u00A0n·m минус те же выбросы)",
    "Правило «после выброса»: прибавки u·m/\u2060(M\u00A0−\u00A0m)",
    "Формула между правилами «до» и «после выброса»",
    "Что значит разность",
}};

// Where the comparison applies to the run, as the words show it: as
// ComparisonScopeOf, and besides a ship whose mass never changed has no
// continuous counterpart either, the formula at its mass being the start
// speed.
ComparisonScope ComparisonScopeFor(const EjectionInput& input, const EjectionOutcome& outcome);

// Whether the model's error is shown for the run, in the panel, the lines
// and as the chart's band: where the comparison applies, at least one
// ejection was made, and u > 0 (with u <= 0 the rules bound nothing the run
// is after).
bool ModelErrorApplies(const EjectionInput& input, const EjectionOutcome& outcome);

// "нет: <why>", for a value that does not exist.
std::string AbsentValue(Absence why);

// The value with `digits` significant digits and, when given, its unit
// ("11316.81265 м/с"), or "нет: <why>".
std::string QuantityWords(const Quantity<double>& quantity, int digits, std::string_view unit = {});

// The count grouped as messages group it ("18 175 651"), or "нет: <why>".
std::string QuantityWords(const Quantity<std::int64_t>& quantity);

// The panel's values for a run, in the order of ComparisonCaptions. Those that
// do not apply to the run (ComparisonScopeFor) are empty, and the explanation
// says why: the panel shows the rows with a value. The model's error needs
// more: at least one ejection and u > 0, for the two rules to bound anything.
ComparisonRows<std::string> ComparisonPanelValues(const EjectionInput& input, float targetSpeed,
                                                  const EjectionOutcome& outcome, const RocketComparison& comparison);

// The lines `zarvel-calc --compare` prints, without their line ends: each
// value that applies to the run after its caption, then the explanation of
// the gap.
std::vector<std::string> ComparisonLines(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                                         const RocketComparison& comparison);

}  // namespace zarvel
