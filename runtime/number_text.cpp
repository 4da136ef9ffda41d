// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zarvel {
namespace {

// Two bytes in UTF-8, so the trimming below has to test and cut it as a string, not as one char.
constexpr std::string_view NoBreakSpace = "\xC2\xA0";
constexpr std::string_view Infinity = "\xE2\x88\x9E";  // ∞

// The length of the blank (space, tab, no-break space) the text starts or
// ends with, or 0.
std::size_t LeadingBlank(std::string_view text) {
    // An empty text matches none of the three, so the length is 0 and the loop in TrimBlanks
    // stops.
    if (text.starts_with(' ') || text.starts_with('\t')) return 1;
    return text.starts_with(NoBreakSpace) ? NoBreakSpace.size() : 0;
}

std::size_t TrailingBlank(std::string_view text) {
    if (text.ends_with(' ') || text.ends_with('\t')) return 1;
    return text.ends_with(NoBreakSpace) ? NoBreakSpace.size() : 0;
}

// Takes one blank per pass, so mixed runs such as space, tab, no-break space go too; a text of
// blanks alone comes back empty.
std::string_view TrimBlanks(std::string_view text) {
    while (const std::size_t length = LeadingBlank(text)) {
        text.remove_prefix(length);
    }
    while (const std::size_t length = TrailingBlank(text)) {
        text.remove_suffix(length);
    }
    return text;
}

// ASCII digits only, whatever the locale: the bytes of other scripts' digits fall outside the
// range.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts the digits off the front of the caller's view and returns them as a view of the same bytes.
// With no digit in front the result is empty and `text` stays as it was.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
    }
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

// The exponent's value, held at a bound far past any double so that a long
// run of exponent digits cannot overflow.
std::int64_t ExponentValue(std::string_view digits, bool negative) {
    constexpr std::int64_t bound = 1'000'000'000'000;
    std::int64_t value = 0;
    for (const char c : digits) {
        // The bound is tested before multiplying: a value below 10^12 grows to at most
        // 9,999,999,999,999, far inside 64 bits, and the digit after that sets it back to 10^12.
        value = value >= bound ? bound : value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

// Cuts the sign, whole digits, fraction and exponent off the front in turn, and refuses the text
// if a part is missing its digits or anything is left over. Only checked digits are then rebuilt
// for from_chars, so words it would accept itself, such as "inf" or "nan", never reach it.
std::optional<double> TextToNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return 0.0;
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Kept apart from the digits and multiplied in at each return, so that a negative zero keeps
    // its sign: -1.0 * 0.0 is −0.
    const double sign = negative ? -1.0 : 1.0;
    if (text == Infinity) {
        return sign * std::numeric_limits<double>::infinity();
    }

    const std::string_view whole = TakeDigits(text);
    std::string_view fraction;
    if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
        text.remove_prefix(1);
        fraction = TakeDigits(text);
    }
    // One side of the separator may be empty: "1." and ",5" pass, "." and "e5" do not.
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    std::int64_t exponent = 0;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        bool exponentNegative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            exponentNegative = text.front() == '-';
            text.remove_prefix(1);
        }
        const std::string_view digits = TakeDigits(text);
        if (digits.empty()) {
            return std::nullopt;
        }
        exponent = ExponentValue(digits, exponentNegative);
    }
    if (!text.empty()) {
        return std::nullopt;
    }

    // The decimal exponent of the leading non-zero digit tells overflow from
    // underflow, which the library reports alike, and keeps absurd exponents
    // away from it.
    const std::size_t firstWhole = whole.find_first_not_of('0');
    const std::size_t firstFraction = fraction.find_first_not_of('0');
    std::int64_t magnitude = 0;
    if (firstWhole != std::string_view::npos) {
        // For "00123" the first non-zero digit is at 2 of 5, so 5 - 2 - 1 = 2, as in 1.23e2.
        magnitude = static_cast<std::int64_t>(whole.size() - firstWhole) - 1 + exponent;
    } else if (firstFraction != std::string_view::npos) {
        // For "0.05" the first non-zero digit is at 1 of the fraction, so -1 - 1 = -2, as in 5e-2.
        magnitude = -static_cast<std::int64_t>(firstFraction) - 1 + exponent;
    } else {
        return sign * 0.0;
    }
    // Doubles end near 1.8e308 and 4.9e-324, so 400 either way is surely outside; what lies nearer
    // is left to from_chars to round.
    if (magnitude > 400) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (magnitude < -400) {
        return sign * 0.0;
    }

    // One spelling for from_chars, with a point for the comma and a 0 for a missing whole part:
    // ",5E-2" becomes "0.5e-2".
    std::string plain;
    plain.reserve(whole.size() + fraction.size() + 24);
    plain.append(whole.empty() ? std::string_view("0") : whole);
    plain.push_back('.');
    plain.append(fraction);
    plain.push_back('e');
    plain.append(std::to_string(exponent));
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Overflow starts within magnitude 308, while underflow happens near -324, so this one
        // test parts them: "1e309" gives infinity, "2e-324" gives 0.
        value = magnitude >= 308 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return sign * value;
}

// Apart from NaN, whose words TextToNumber refuses, each text reads back to an equal value; hence
// ∞ rather than the "inf" to_chars would write.
std::string SingleToText(float value) {
    // −0 compares equal to 0 and loses its sign here.
    if (value == 0.0f) {
        return "0";
    }
    if (std::isinf(value)) {
        return value > 0 ? std::string(Infinity) : "-" + std::string(Infinity);
    }
    if (std::isnan(value)) {
        return "не число";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the end pointer. The
    // shortest form of a single takes about 15 characters at most, well within the buffer.
    return std::string(buffer, result.ptr);
}

std::string CountToText(std::int64_t count) { return std::to_string(count); }

}  // namespace zarvel
