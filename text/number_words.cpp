// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/number_words.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/number_text.h"

namespace zarvel {
namespace {

// A number's text as messages print it: "−" for each minus, and the
// exponent without its plus and leading zeros ("1.5e-07" as "1.5e−7",
// "1e+20" as "1e20").
std::string Typeset(std::string_view number) {
    std::string text;
    std::string_view exponent;
    if (const std::size_t e = number.find('e'); e != std::string_view::npos) {
        exponent = number.substr(e + 1);
        number = number.substr(0, e + 1);
    }
    for (const char c : number) {
        c == '-' ? text.append(MinusSign) : text.append(1, c);
    }
    if (!exponent.empty()) {
        if (exponent.front() == '-') text.append(MinusSign);
        if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
        while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
        text.append(exponent);
    }
    return text;
}

}  // namespace

std::string GroupedCount(std::int64_t count) {
    // The magnitude as unsigned, so that the most negative count has one too.
    const std::uint64_t magnitude = count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count)
                                              : static_cast<std::uint64_t>(count);
    const std::string digits = std::to_string(magnitude);
    std::string text = count < 0 ? std::string(MinusSign) : std::string();
    // Four digits stay together, as Russian texts write them.
    if (digits.size() < 5) {
        return text + digits;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            text.append(NoBreakThinSpace);
        }
        text.push_back(digits[i]);
    }
    return text;
}

std::string TypesetNumber(std::string_view number) { return Typeset(number); }

namespace {

// Past these magnitudes a plain decimal would be too long to read; in
// between, every value reads as the tables write it.
constexpr double PlainFrom = 1e-6;
constexpr double PlainBelow = 1e15;

// "10³⁸", "10⁻⁷": the power of ten with superscript digits.
std::string PowerOfTen(int exponent) {
    static constexpr std::string_view Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = "10";
    if (exponent < 0) text += "⁻";
    for (const char digit : std::to_string(std::abs(exponent))) text += Superscripts[digit - '0'];
    return text;
}

// A finite non-zero value from its digits in scientific form ("d.ddde±x",
// as to_chars writes the magnitude): a plain decimal, the whole part
// grouped by three as counts are ("30 000 000", "11 253.537",
// "0.00024414062"), or beyond "3.4·10³⁸" and "1.5·10⁻⁷".
std::string ReadingNumber(bool negative, std::string_view scientific) {
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    if (e > 1) digits.append(scientific.substr(2, e - 2));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    const std::string_view power = scientific.substr(e + 1);
    std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
    std::string text = negative ? std::string(MinusSign) : std::string();
    const double magnitude = std::pow(10.0, exponent);
    if (magnitude < PlainFrom || magnitude >= PlainBelow) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        return text + "·" + PowerOfTen(exponent);
    }
    if (exponent < 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < wholeDigits) digits.append(wholeDigits - digits.size(), '0');
    std::int64_t whole = 0;
    std::from_chars(digits.data(), digits.data() + wholeDigits, whole);
    text += GroupedCount(whole);
    if (digits.size() > wholeDigits) text += "." + digits.substr(wholeDigits);
    return text;
}

template <class Value>
std::string Reading(Value value, int digits) {
    if constexpr (std::is_same_v<Value, float>) {
        return ReadingNumber(std::signbit(value), SingleDigits(value));
    }
    char buffer[64];
    const char* const end = digits > 0 ? std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                                       std::chars_format::scientific, digits - 1)
                                             .ptr
                                       : std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                                       std::chars_format::scientific)
                                             .ptr;
    return ReadingNumber(std::signbit(value), std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

std::string MessageNumber(float value) {
    if (value == 0.0f || !std::isfinite(value)) {
        // Zero without its sign, the infinities and NaN as the boxes write them.
        return std::isnan(value) ? SingleToText(value) : Typeset(SingleToText(value == 0.0f ? 0.0f : value));
    }
    return Reading(value, 0);
}

std::string MessageNumber(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) {
        return MessageNumber(static_cast<float>(value));
    }
    return Reading(value, digits);
}

}  // namespace zarvel
