// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Russian words for every way a calculation can end without a result, and
// for the run beside the rocket equation. Plain C++ on UTF-8, so that the
// window and the command line say exactly the same.
//
// The texts are typeset for wrapping message boxes: a number and its unit, the
// operands of "0 ÷ 0" and "№ 5" are joined by no-break spaces (U+00A0), long
// counts are grouped by three with no-break thin spaces (U+202F), and a
// negative number starts with the minus sign "−" (U+2212), which the text
// conversions read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/ejection.h"
#include "calc/rocket_comparison.h"

namespace zarvel {

// The no-break spaces the messages are typeset with, in UTF-8.
inline constexpr std::string_view NoBreakSpace = "\xC2\xA0";          // U+00A0
inline constexpr std::string_view NoBreakThinSpace = "\xE2\x80\xAF";  // U+202F
// After the slash of a formula ("u·m/\u2060M"): a line may break after a slash,
// and a formula must be read whole.
inline constexpr std::string_view WordJoiner = "\xE2\x81\xA0";  // U+2060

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

// A count for a message: "977", "9763", and from five digits on grouped by
// three, "18 175 651", with no-break thin spaces.
std::string GroupedCount(std::int64_t count);

// A number's text (as to_chars writes it) typeset as the messages print it:
// "−" for each minus, the exponent without its plus and leading zeros
// ("-1.5e-07" as "−1.5e−7", "1e+20" as "1e20").
std::string TypesetNumber(std::string_view number);

// "после 1 выброса", "после 21 выброса", "после 977 выбросов", "после
// 18 175 651 выброса", the count joined to its word; with a capital ("После")
// when it starts a sentence.
std::string AfterEjections(std::int64_t count, bool capital = false);

// The speed's unit in a sentence: a word joiner after the slash keeps it
// whole where a line wraps, as the formulas are kept.
inline constexpr std::string_view SpeedUnit = "м/\u2060с";

// "11 253.537 м/с", "23 кг": a number and its unit joined by a no-break
// space, so that a wrapped line never parts them.
inline std::string WithUnit(std::string number, std::string_view unit) {
    return number.append(NoBreakSpace).append(unit);
}

// The one notation of every sentence a person reads (messages, summaries,
// the comparison, the verdict, the chart's labels): a plain decimal with a
// point, the whole part grouped by three as counts are ("30 000 000",
// "11 253.537", "0.5"), and from 10^15 up or below 10^−6 "3.4·10³⁸",
// "1.5·10⁻⁷"; "−" for a minus, "0" for either zero. The boxes keep the
// form's own notation and the CSV its tokens.

// A single value: its shortest digits that read back to it.
std::string MessageNumber(float value);

// A double rounded to `digits` significant digits ("11 316.81265", "0.5594").
std::string MessageNumber(double value, int digits);

// A tick of a chart's axis in the same notation ("2 500 000", "0.001",
// "1·10⁻⁷"), whatever the locale: twelve digits, so that a tick's
// floating-point noise (0.30000000000000004) reads as the round value it is.
inline std::string AxisNumber(double tick) { return MessageNumber(tick, 12); }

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
