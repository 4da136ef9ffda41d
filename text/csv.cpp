// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/csv.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace zarvel {
namespace {

// The shortest round-trip text of a whole single below 2^31 in magnitude,
// exactly as std::to_chars writes it, without its slow path for whole
// numbers (masses and gas in a table are whole numbers row after row).
//
// to_chars writes the fewest characters that read back, fixed or scientific
// notation, fixed on a tie; in fixed notation a whole number keeps its own
// digits. Scientific notation needs the fewest significant digits that read
// back: the shortest multiple of a power of ten that lies between the
// midpoints to the neighbouring singles (a midpoint itself reads back to the
// single whose last mantissa bit is even).
std::size_t WholeSingleText(char* buffer, float value) {
    // Below 2^31 the arithmetic fits 32 bits, which divides faster than 64.
    const auto whole = static_cast<std::uint32_t>(std::abs(value));
    // The digits go straight where they stay in fixed notation, the common case.
    std::size_t length = 0;
    if (std::signbit(value)) buffer[length++] = '-';
    char* const digits = buffer + length;
    const auto count = static_cast<std::size_t>(std::to_chars(digits, digits + 16, whole).ptr - digits);

    // Below 2^24 every whole number is a single: none but its own digits reads
    // back. Above, the neighbours are whole numbers too; twice the midpoints
    // to them bound the texts that read back.
    std::uint32_t shortest = whole;
    if (whole > (1u << 24)) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::abs(value));
        const auto below = static_cast<std::uint64_t>(std::bit_cast<float>(bits - 1));
        const auto above = static_cast<std::uint64_t>(std::bit_cast<float>(bits + 1));
        const bool evenMantissa = (bits & 1u) == 0;
        const auto readsBack = [&](std::uint64_t candidate) {
            const std::uint64_t twice = 2 * candidate;
            return evenMantissa ? twice >= whole + below && twice <= whole + above
                                : twice > whole + below && twice < whole + above;
        };
        // A multiple of 10^(j+1) is one of 10^j as well, so the powers are
        // tried upwards until none of their multiples reads back; of the two
        // nearest multiples the closer one wins.
        for (std::uint32_t power = 10; power <= 1'000'000'000; power *= 10) {
            const std::uint32_t down = whole / power * power;
            const std::uint64_t up = std::uint64_t{down} + power;
            const bool downFirst = whole - down <= up - whole;
            const std::uint64_t first = downFirst ? down : up;
            const std::uint64_t second = downFirst ? up : down;
            if (readsBack(first)) {
                shortest = static_cast<std::uint32_t>(first);
            } else if (readsBack(second)) {
                shortest = static_cast<std::uint32_t>(second);
            } else {
                break;
            }
            if (power == 1'000'000'000) break;  // the next power does not fit 32 bits
        }
    }
    // The shortest's digits: the number's own unless a rounder one reads back.
    char shortText[16];
    std::size_t shortCount = count;
    const bool own = shortest == whole;
    if (!own) {
        shortCount = static_cast<std::size_t>(std::to_chars(shortText, shortText + sizeof shortText, shortest).ptr -
                                              shortText);
    }
    const char* const shortDigits = own ? digits : shortText;
    const std::size_t exponent = shortCount - 1;
    std::size_t significant = shortCount;
    while (significant > 1 && shortDigits[significant - 1] == '0') --significant;

    // "d.ddde+XX": below 2^31 the exponent has two digits.
    const std::size_t scientific = (significant > 1 ? significant + 1 : 1) + 4;
    if (count <= scientific) {
        return length + count;
    }
    // The scientific text overwrites the digits it is made of: a copy first.
    if (own) std::copy(digits, digits + shortCount, shortText);
    buffer[length++] = shortText[0];
    if (significant > 1) {
        buffer[length++] = '.';
        std::copy(shortText + 1, shortText + significant, buffer + length);
        length += significant - 1;
    }
    buffer[length++] = 'e';
    buffer[length++] = '+';
    buffer[length++] = static_cast<char>('0' + exponent / 10);
    buffer[length++] = static_cast<char>('0' + exponent % 10);
    return length;
}

// Writes the shortest round-trip text of `value` into `buffer`, which ends at
// `last`; gives its length.
template <class Value>
std::size_t FloatText(char* buffer, char* last, Value value) {
    if (std::isnan(value)) {
        // The sign of a NaN means nothing, and "-nan" reads back nowhere.
        constexpr std::string_view nan = "nan";
        nan.copy(buffer, nan.size());
        return nan.size();
    }
    if constexpr (std::is_same_v<Value, float>) {
        if (std::abs(value) < 2147483648.0f && value == std::trunc(value)) {
            return WholeSingleText(buffer, value);
        }
    }
    const auto result = std::to_chars(buffer, last, value);
    return static_cast<std::size_t>(result.ptr - buffer);
}

}  // namespace

CsvWriter::CsvWriter(ByteSink& out, CsvStyle style)
    : out_(out),
      style_(style),
      buffer_(new char[Capacity]),
      // Number texts hold only these characters and the point.
      numbersNeedQuotes_(style.separator == style.decimalPoint ||
                         std::string_view("0123456789.+-einfa").find(style.separator) != std::string_view::npos) {}

CsvWriter::~CsvWriter() { spill(); }

void CsvWriter::spill() {
    if (used_ != 0) {
        out_.write(std::string_view(buffer_.get(), used_));
        used_ = 0;
    }
}

char* CsvWriter::room(std::size_t size) {
    if (used_ + size > Capacity) spill();
    return buffer_.get() + used_;
}

void CsvWriter::separate() {
    if (rowStarted_) {
        *room(1) = style_.separator;
        ++used_;
    }
    rowStarted_ = true;
}

bool CsvWriter::needsQuotes(std::string_view text) const {
    // One pass with plain comparisons: a search per special character would
    // cost more than the formatting of a number.
    for (const char c : text) {
        if (c == '"' || c == '\n' || c == '\r' || c == style_.separator) return true;
    }
    return false;
}

CsvWriter& CsvWriter::field(std::string_view text) {
    separate();
    std::string quoted;
    if (needsQuotes(text)) {
        quoted.reserve(text.size() + 8);
        quoted.push_back('"');
        for (const char c : text) {
            if (c == '"') quoted.push_back('"');
            quoted.push_back(c);
        }
        quoted.push_back('"');
        text = quoted;
    }
    if (text.size() > Capacity) {
        spill();
        out_.write(text);
        return *this;
    }
    std::copy(text.begin(), text.end(), room(text.size()));
    used_ += text.size();
    return *this;
}

char* CsvWriter::put(char* text, float value) { return text + FloatText(text, text + MaxNumber, value); }

char* CsvWriter::put(char* text, double value) { return text + FloatText(text, text + MaxNumber, value); }

char* CsvWriter::put(char* text, std::int64_t value) { return std::to_chars(text, text + MaxNumber, value).ptr; }

template <class Value>
void CsvWriter::number(Value value) {
    if (numbersNeedQuotes_) {
        char text[MaxNumber];
        const auto length = static_cast<std::size_t>(put(text, value) - text);
        if (style_.decimalPoint != '.') std::replace(text, text + length, '.', style_.decimalPoint);
        field(std::string_view(text, length));
        return;
    }
    separate();
    // Formatted straight into the buffer.
    char* const text = room(MaxNumber);
    const auto length = static_cast<std::size_t>(put(text, value) - text);
    if (style_.decimalPoint != '.') std::replace(text, text + length, '.', style_.decimalPoint);
    used_ += length;
}

CsvWriter& CsvWriter::field(float value) {
    number(value);
    return *this;
}

CsvWriter& CsvWriter::field(double value) {
    number(value);
    return *this;
}

CsvWriter& CsvWriter::field(std::int64_t value) {
    separate();
    char* const text = room(MaxNumber);
    used_ = static_cast<std::size_t>(put(text, value) - buffer_.get());
    return *this;
}

CsvWriter& CsvWriter::empty() {
    separate();
    return *this;
}

void CsvWriter::endRow() {
    *room(1) = '\n';
    ++used_;
    rowStarted_ = false;
    if (used_ >= FlushAt) spill();
}

void CsvWriter::flush() {
    spill();
    out_.flush();
}

}  // namespace zarvel
