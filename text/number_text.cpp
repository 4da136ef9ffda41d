// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zarvel {
namespace {

constexpr std::string_view Infinity = "\xE2\x88\x9E";  // ∞

// The words for an infinity that C, spreadsheets and the tables' own CSV
// write, in any case: a table's "inf" and "-inf" must read back.
constexpr std::string_view InfinityWords[] = {"inf", "infinity"};

bool IsInfinityWord(std::string_view text) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const std::string_view word : InfinityWords) {
        if (text.size() == word.size() &&
            std::equal(text.begin(), text.end(), word.begin(), [&](char a, char b) { return lower(a) == b; })) {
            return true;
        }
    }
    return false;
}

// Everything Unicode calls white space, and the zero-width space and
// byte-order mark that text copied from Windows programs carries: pasted text
// brings them along, and none of them can be seen around a number in a box.
constexpr std::string_view Blanks[] = {
    "\t", "\n", "\v", "\f", "\r", " ",  // U+0009-U+000D and the space
    "\xC2\x85",                         // U+0085 next line
    "\xC2\xA0",                         // U+00A0 no-break space
    "\xE1\x9A\x80",                     // U+1680 ogham space mark
    // U+2000-U+200A, the typographic spaces (en, em, figure, thin, hair...)
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\x8B",                  // U+200B zero-width space
    "\xE2\x80\xA8", "\xE2\x80\xA9",  // U+2028 line and U+2029 paragraph separator
    "\xE2\x80\xAF",                  // U+202F no-break thin space
    "\xE2\x81\x9F",                  // U+205F medium mathematical space
    "\xE3\x80\x80",                  // U+3000 ideographic space
    "\xEF\xBB\xBF",                  // U+FEFF byte-order mark
};

// Russian texts group the digits of the whole part by three with one of these.
constexpr std::string_view GroupSeparators[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

// The Cyrillic е and Е share a key with the Latin e and E: on a Russian
// layout "3,0е3" is what the user means by 3.0e3.
constexpr std::string_view ExponentLetters[] = {"e", "E", "\xD0\xB5", "\xD0\x95"};

// The length of the first of the pieces the text starts with, or 0. Each
// piece is a whole UTF-8 character, so a match never splits one.
template <std::size_t N>
std::size_t LeadingPiece(std::string_view text, const std::string_view (&pieces)[N]) {
    for (const std::string_view piece : pieces) {
        if (text.starts_with(piece)) return piece.size();
    }
    return 0;
}

template <std::size_t N>
std::size_t TrailingPiece(std::string_view text, const std::string_view (&pieces)[N]) {
    for (const std::string_view piece : pieces) {
        if (text.ends_with(piece)) return piece.size();
    }
    return 0;
}

std::string_view TrimBlanks(std::string_view text) {
    while (const std::size_t length = LeadingPiece(text, Blanks)) {
        text.remove_prefix(length);
    }
    while (const std::size_t length = TrailingPiece(text, Blanks)) {
        text.remove_suffix(length);
    }
    return text;
}

// Takes a sign ("+", "-" or "−") off the front; true when it was a minus.
bool TakeSign(std::string_view& text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        return false;
    }
    if (text.starts_with('-')) {
        text.remove_prefix(1);
        return true;
    }
    if (text.starts_with(MinusSign)) {
        text.remove_prefix(MinusSign.size());
        return true;
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TakeDigits(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
    }
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

// The whole part's digits with any group separators left out. Separators are
// taken only between a first group of one to three digits and groups of
// exactly three, so that "1 2" or "10 00" stays a typing error, not a number.
std::optional<std::string> TakeWholeDigits(std::string_view& text) {
    std::string digits(TakeDigits(text));
    if (digits.empty() || digits.size() > 3) return digits;
    for (;;) {
        const std::size_t separator = LeadingPiece(text, GroupSeparators);
        if (separator == 0) return digits;
        std::string_view rest = text.substr(separator);
        const std::string_view group = TakeDigits(rest);
        if (group.size() != 3) return std::nullopt;
        digits.append(group);
        text = rest;
    }
}

// The exponent's value, held at a bound far past any double so that a long
// run of exponent digits cannot overflow.
std::int64_t ExponentValue(std::string_view digits, bool negative) {
    constexpr std::int64_t bound = 1'000'000'000'000;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value >= bound ? bound : value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

bool IsBlankText(std::string_view text) { return TrimBlanks(text).empty(); }

std::optional<double> TextToNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return 0.0;
    }

    const bool negative = TakeSign(text);
    const double sign = negative ? -1.0 : 1.0;
    if (text == Infinity || IsInfinityWord(text)) {
        return sign * std::numeric_limits<double>::infinity();
    }

    const std::optional<std::string> wholeDigits = TakeWholeDigits(text);
    if (!wholeDigits) {
        return std::nullopt;
    }
    const std::string_view whole = *wholeDigits;
    std::string_view fraction;
    if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
        text.remove_prefix(1);
        fraction = TakeDigits(text);
    }
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    std::int64_t exponent = 0;
    if (const std::size_t letter = LeadingPiece(text, ExponentLetters)) {
        text.remove_prefix(letter);
        const bool exponentNegative = TakeSign(text);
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
        magnitude = static_cast<std::int64_t>(whole.size() - firstWhole) - 1 + exponent;
    } else if (firstFraction != std::string_view::npos) {
        magnitude = -static_cast<std::int64_t>(firstFraction) - 1 + exponent;
    } else {
        return sign * 0.0;
    }
    if (magnitude > 400) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (magnitude < -400) {
        return sign * 0.0;
    }

    std::string plain;
    plain.reserve(whole.size() + fraction.size() + 24);
    plain.append(whole.empty() ? std::string_view("0") : whole);
    plain.push_back('.');
    plain.append(fraction);
    plain.push_back('e');
    plain.append(std::to_string(exponent));
    // fast_float rounds correctly as from_chars does; past the range it gives
    // the infinity or zero without an error, which the check below keeps alike.
    double value = 0.0;
    const auto [end, error] = fast_float::from_chars(plain.data(), plain.data() + plain.size(), value,
                                                     fast_float::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        value = magnitude >= 308 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return sign * value;
}

std::string SingleToText(float value) {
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
    return std::string(buffer, result.ptr);
}

std::string SingleDigits(float value) {
    char buffer[64];
    const double magnitude = std::abs(static_cast<double>(value));
    // A double's shortest digits are the single's exact value wherever that is short.
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
    const std::string_view exact(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = exact.find('e');
    const std::size_t digits = e > 1 ? e - 1 : 1;
    // A whole number keeps every digit: zeros in place of its last ones
    // would be digits it does not have.
    if (digits <= 9 || (magnitude < 1e15 && std::floor(magnitude) == magnitude)) return std::string(exact);
    end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
    return std::string(static_cast<const char*>(buffer), end);
}

std::string CountToText(std::int64_t count) { return std::to_string(count); }

}  // namespace zarvel
