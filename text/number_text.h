// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place where a box's text becomes a number and a number becomes text.
// Plain C++ on UTF-8, independent of the user's locale: both '.' and ',' are
// decimal separators on the way in, and '.' is the decimal point on the way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvel {

// The minus sign U+2212 "−" in UTF-8, as PDFs and typeset texts write it: read
// as a minus here, and printed by the messages.
inline constexpr std::string_view MinusSign = "\xE2\x88\x92";

// The number a box's text stands for, or nothing when the text is not a
// number. What pasted and typed text brings is read as the user means it:
// - every Unicode blank around the number (White_Space, such as a newline,
//   a tab or U+00A0, and the zero-width U+200B and U+FEFF) is ignored, and an
//   all-blank text reads as 0;
// - the whole part may group its digits by three with a space, U+00A0 or
//   U+202F ("16 777 215", "1 000,5"); no other blank may stand inside;
// - '.' or ',' is the decimal separator; "+", "-" and U+2212 "−" are signs,
//   before the number and in its exponent;
// - the exponent letter is e or E, Latin or Cyrillic ("3,0е3").
// A magnitude past the double range reads as a signed infinity, a tiny one as 0.
// "∞" and "-∞" read as infinities, so every text SingleToText makes reads back,
// and so do "inf" and "infinity" in any case with any sign, as the tables'
// CSV and other programs write them; "nan" is not a number.
std::optional<double> TextToNumber(std::string_view text);

// Whether the text is nothing but the blanks TextToNumber skips (or empty):
// what a front end that refuses an empty value refuses, so that an invisible
// U+200B or U+00A0 alone is as empty as a space.
bool IsBlankText(std::string_view text);

// Rounds to the nearest single; past the single range the result is a signed
// infinity, which is not a fault when a value is stored.
inline float ToSingle(double value) { return static_cast<float>(value); }

// The shortest text that reads back to exactly the same single value
// ("11253.537", "23", "1e-45"); negative zero shows as "0".
std::string SingleToText(float value);

// The digits of |value| as a reader of a table or a sentence meets them, in
// to_chars' scientific form ("2.44140625e-04", "3.4359738368e+10"): its
// exact value where nine digits, a single's full precision, write it or it is
// a whole number below 10^15, so that halved portions and whole numbers show
// exactly; else the shortest digits that read back to it ("1.1253537e+04").
// For a finite non-zero value.
std::string SingleDigits(float value);

// A count as a plain integer ("48805").
std::string CountToText(std::int64_t count);

}  // namespace zarvel
