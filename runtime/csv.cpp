// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zarvel {
namespace {

// The buffer goes to the stream once it holds this much: large enough that
// the stream's cost per call vanishes, small enough to stay in the cache.
constexpr std::size_t FlushAt = 64 * 1024;

// Writes the shortest round-trip text of `value` into `buffer`; gives its length.
template <class Value>
std::size_t FloatText(char (&buffer)[64], Value value) {
    if (std::isnan(value)) {
        // The sign of a NaN means nothing, and "-nan" reads back nowhere.
        constexpr std::string_view nan = "nan";
        nan.copy(buffer, nan.size());
        return nan.size();
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return static_cast<std::size_t>(result.ptr - buffer);
}

}  // namespace

CsvWriter::CsvWriter(std::ostream& out, CsvStyle style) : out_(out), style_(style) {
    buffer_.reserve(FlushAt + 4096);
}

CsvWriter::~CsvWriter() {
    if (!buffer_.empty()) {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    }
}

void CsvWriter::separate() {
    if (rowStarted_) {
        buffer_.push_back(style_.separator);
    }
    rowStarted_ = true;
}

CsvWriter& CsvWriter::field(std::string_view text) {
    separate();
    const bool quoted = text.find_first_of(std::string_view{"\"\r\n"}) != std::string_view::npos ||
                        text.find(style_.separator) != std::string_view::npos;
    if (!quoted) {
        buffer_.append(text);
        return *this;
    }
    buffer_.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            buffer_.push_back('"');
        }
        buffer_.push_back(c);
    }
    buffer_.push_back('"');
    return *this;
}

void CsvWriter::appendNumber(char* text, std::size_t length) {
    if (style_.decimalPoint != '.') {
        std::replace(text, text + length, '.', style_.decimalPoint);
    }
    field(std::string_view(text, length));
}

CsvWriter& CsvWriter::field(float value) {
    char buffer[64];
    appendNumber(buffer, FloatText(buffer, value));
    return *this;
}

CsvWriter& CsvWriter::field(double value) {
    char buffer[64];
    appendNumber(buffer, FloatText(buffer, value));
    return *this;
}

CsvWriter& CsvWriter::field(std::int64_t value) {
    separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    buffer_.append(buffer, result.ptr);
    return *this;
}

CsvWriter& CsvWriter::empty() {
    separate();
    return *this;
}

void CsvWriter::endRow() {
    buffer_.push_back('\n');
    rowStarted_ = false;
    if (buffer_.size() >= FlushAt) {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
}

void CsvWriter::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    out_.flush();
}

}  // namespace zarvel
