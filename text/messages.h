// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Russian words for every way a calculation can end without a result, and
// for the run beside the rocket equation. Plain C++ on UTF-8, so that the
// window and the command line say exactly the same.
//
// The texts are typeset for wrapping message boxes: a number and its unit, the
// operands of "0 ÷ 0" and "№ 5" are joined by no-break spaces (U+00A0), and
// the numbers are written as text/number_words.h writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/ejection.h"
#include "calc/rocket_comparison.h"
#include "text/number_words.h"

namespace zarvel {

// That a program's result, or the text of its --help or --version, was not
// written: a full disk or a closed pipe took it.
inline constexpr std::string_view ResultNotWritten = "результат не записан: стандартный вывод его не принял";
inline constexpr std::string_view TextNotWritten = "текст не записан: стандартный вывод его не принял";

// Why the run with this input stopped, for an outcome that carries a fault:
// what happened, after how many ejections, and what the user can change.
// Empty for an outcome without a fault.
std::string DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed);

// That the box captioned `caption` holds `text`, which is not a number.
std::string DescribeBadNumber(std::string_view caption, std::string_view text);

// "после 1 выброса", "после 21 выброса", "после 977 выбросов", "после
// 18 175 651 выброса", the count joined to its word; with a capital ("После")
// when it starts a sentence.
std::string AfterEjections(std::int64_t count, bool capital = false);

// Why a value of the rocket-equation comparison does not exist, as a short
// phrase that can follow a colon ("скорость выбросов газов u равна нулю").
std::string DescribeAbsence(Absence why);

// One plain sentence on what the gap between the continuous rocket equation
// and the program's speed means for this run: that discrete portions fall
// short of the continuous formula (halving the portion halves that shortfall
// in exact arithmetic, and the program is said to follow only where its
// rounding is within a tenth of it), or that single precision has taken over
// (the gap turned negative, or the run stopped), or why there is no gap. For
// a ship that ends with zero or negative mass, that the continuous formula
// does not apply; for a run that faults at its first ejection, that there is
// nothing to compare (ComparisonScopeOf).
std::string ExplainGap(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                       const RocketComparison& comparison);

}  // namespace zarvel
