// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/table_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "text/messages.h"
#include "text/number_text.h"

namespace zarvel {
namespace {

// Past this magnitude the plain digits would outgrow a column; a double
// still holds every whole number below it apart from its neighbours.
constexpr double PlainBelow = 1e15;

// The whole part's digits grouped as a count in the messages; below 10^15
// they fit a count.
void AppendGrouped(std::string& text, std::string_view digits) {
    std::int64_t whole = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    text.append(GroupedCount(whole));
}

template <class Value>
std::string Format(Value value) {
    if (value == 0 || !std::isfinite(value)) {
        // Zero without its sign, the infinities and NaN as the messages write them.
        return MessageNumber(static_cast<float>(value));
    }
    // The shortest digits that read back, as d.ddde±x: the digits and the
    // place of the point are all a plain text needs.
    char buffer[64];
    const char* const
        end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
    const std::string single = std::is_same_v<Value, float> ? SingleDigits(static_cast<float>(value)) : std::string();
    const std::string_view scientific = single.empty()
                                            ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
                                            : std::string_view(single);
    const std::size_t e = scientific.find('e');
    std::string text = std::signbit(value) ? std::string(MinusSign) : std::string();
    if (std::abs(value) >= PlainBelow) {
        return text + TypesetNumber(scientific);
    }
    std::string digits(1, scientific[0]);
    if (e > 1) {
        digits.append(scientific.substr(2, e - 2));
    }
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), end, exponent);
    if (exponent < 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        return text.append(digits);
    }
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
        digits.append(wholeDigits - digits.size(), '0');
        AppendGrouped(text, digits);
        return text;
    }
    AppendGrouped(text, std::string_view(digits).substr(0, wholeDigits));
    text.push_back('.');
    return text.append(digits, wholeDigits);
}

}  // namespace

std::string TableNumber(float value) { return Format(value); }

std::string TableNumber(double value) {
    // A double that holds a single's value (a gain, the difference of two
    // speeds) reads as that single does: "0.0001" beside a speed of 0.0001.
    if (std::isfinite(value) && static_cast<double>(static_cast<float>(value)) == value) {
        return Format(static_cast<float>(value));
    }
    return Format(value);
}

std::string TableNumber(std::int64_t count) { return GroupedCount(count); }

}  // namespace zarvel
