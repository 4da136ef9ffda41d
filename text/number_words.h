// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers as the sentences a person reads write them: the messages, the
// summaries, the comparison, the verdict and the chart's labels. Plain C++ on
// UTF-8, whatever the locale. Long counts are grouped by three with no-break
// thin spaces (U+202F), a number and its unit are joined by a no-break space
// (U+00A0), and a negative number starts with the minus sign "−" (U+2212),
// which the text conversions read back. The boxes' own notation is
// text/number_text.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvel {

// The no-break spaces the messages are typeset with, in UTF-8.
inline constexpr std::string_view NoBreakSpace = "\xC2\xA0";          // U+00A0
inline constexpr std::string_view NoBreakThinSpace = "\xE2\x80\xAF";  // U+202F
// After the slash of a formula ("u·m/\u2060M"): a line may break after a slash,
// and a formula must be read whole.
inline constexpr std::string_view WordJoiner = "\xE2\x81\xA0";  // U+2060

// A count for a message: "977", "9763", and from five digits on grouped by
// three, "18 175 651", with no-break thin spaces.
std::string GroupedCount(std::int64_t count);

// A number's text (as to_chars writes it) typeset as the messages print it:
// "−" for each minus, the exponent without its plus and leading zeros
// ("-1.5e-07" as "−1.5e−7", "1e+20" as "1e20").
std::string TypesetNumber(std::string_view number);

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

}  // namespace zarvel
