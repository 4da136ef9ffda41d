// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/csv.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace zarvel {
namespace {

// The buffer goes to the stream once a row ends past this much: large enough
// that the stream's cost per call vanishes, small enough to stay in the cache.
constexpr std::size_t FlushAt = std::size_t{64} * 1024;
constexpr std::size_t Capacity = FlushAt + 4096;
// The longest text of a number: a double's shortest text has at most 24 characters.
constexpr std::size_t MaxNumber = 32;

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
    const auto whole = static_cast<std::int64_t>(std::abs(value));
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    const auto count = static_cast<std::size_t>(end - digits);

    // Below 2^24 every whole number is a single: none but its own digits reads
    // back. Above, the neighbours are whole numbers too; twice the midpoints
    // to them bound the texts that read back.
    std::int64_t shortest = whole;
    if (whole > (1 << 24)) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::abs(value));
        const auto below = static_cast<std::int64_t>(std::bit_cast<float>(bits - 1));
        const auto above = static_cast<std::int64_t>(std::bit_cast<float>(bits + 1));
        const bool evenMantissa = (bits & 1u) == 0;
        const auto readsBack = [&](std::int64_t candidate) {
            const std::int64_t twice = 2 * candidate;
            return evenMantissa ? twice >= whole + below && twice <= whole + above
                                : twice > whole + below && twice < whole + above;
        };
        // A multiple of 10^(j+1) is one of 10^j as well, so the powers are
        // tried upwards until none of their multiples reads back; of the two
        // nearest multiples the closer one wins.
        for (std::int64_t power = 10; power <= 1'000'000'000; power *= 10) {
            const std::int64_t down = whole / power * power;
            const std::int64_t up = down + power;
            const bool downFirst = whole - down <= up - whole;
            const std::int64_t first = downFirst ? down : up;
            const std::int64_t second = downFirst ? up : down;
            if (readsBack(first)) {
                shortest = first;
            } else if (readsBack(second)) {
                shortest = second;
            } else {
                break;
            }
        }
    }
    char shortDigits[16];
    const char* const shortEnd = std::to_chars(shortDigits, shortDigits + sizeof shortDigits, shortest).ptr;
    const auto exponent = static_cast<std::size_t>(shortEnd - shortDigits) - 1;
    std::size_t significant = exponent + 1;
    while (significant > 1 && shortDigits[significant - 1] == '0') --significant;

    std::size_t length = 0;
    if (std::signbit(value)) buffer[length++] = '-';
    // "d.ddde+XX": below 2^31 the exponent has two digits.
    const std::size_t scientific = (significant > 1 ? significant + 1 : 1) + 4;
    if (count <= scientific) {
        std::copy(static_cast<const char*>(digits), end, buffer + length);
        return length + count;
    }
    buffer[length++] = shortDigits[0];
    if (significant > 1) {
        buffer[length++] = '.';
        std::copy(shortDigits + 1, shortDigits + significant, buffer + length);
        length += significant - 1;
    }
    buffer[length++] = 'e';
    buffer[length++] = '+';
    buffer[length++] = static_cast<char>('0' + exponent / 10);
    buffer[length++] = static_cast<char>('0' + exponent % 10);
    return length;
}

// Writes the shortest round-trip text of `value` into `buffer`; gives its length.
template <class Value>
std::size_t FloatText(char* buffer, Value value) {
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
    const auto result = std::to_chars(buffer, buffer + MaxNumber, value);
    return static_cast<std::size_t>(result.ptr - buffer);
}

}  // namespace

CsvWriter::CsvWriter(std::ostream& out, CsvStyle style)
    : out_(out),
      style_(style),
      buffer_(new char[Capacity]),
      // Number texts hold only these characters and the point.
      numbersNeedQuotes_(style.separator == style.decimalPoint ||
                         std::string_view("0123456789.+-einfa").find(style.separator) != std::string_view::npos) {}

CsvWriter::~CsvWriter() { spill(); }

void CsvWriter::spill() {
    if (used_ != 0) {
        out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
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
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
    }
    std::copy(text.begin(), text.end(), room(text.size()));
    used_ += text.size();
    return *this;
}

template <class Value>
void CsvWriter::number(Value value) {
    if (numbersNeedQuotes_) {
        char text[64];
        const std::size_t length = FloatText(text, value);
        if (style_.decimalPoint != '.') std::replace(text, text + length, '.', style_.decimalPoint);
        field(std::string_view(text, length));
        return;
    }
    separate();
    // Formatted straight into the buffer.
    char* const text = room(MaxNumber);
    const std::size_t length = FloatText(text, value);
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
    used_ = static_cast<std::size_t>(std::to_chars(text, text + MaxNumber, value).ptr - buffer_.get());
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
