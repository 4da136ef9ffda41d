// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one CSV writer, for the command line's tables and the study window's
// export. Rows end with "\n", the text is UTF-8 as given, and the writer puts
// no byte-order mark in front: a caller that wants one writes it first. A
// field is quoted ("..." with "" for a quote inside) only when it holds the
// separator, a quote, CR or LF. Numbers are the shortest text that reads back
// to the very same value, so that a table read back holds the same bits.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace zarvel {

struct CsvStyle {
    char separator;
    char decimalPoint;
};

inline constexpr CsvStyle CsvComma{',', '.'};      // ',' separator, '.' point
inline constexpr CsvStyle CsvSemicolon{';', ','};  // Russian spreadsheets

// What a file of rows starts with so that a spreadsheet reads it as UTF-8.
inline constexpr std::string_view CsvByteOrderMark = "\xEF\xBB\xBF";

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out, CsvStyle style = CsvComma);
    // Hands what is still buffered to the stream.
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // A text, quoted only when it must be.
    CsvWriter& field(std::string_view text);
    // The shortest round-trip text (std::to_chars), the point per style,
    // "-0", "inf", "-inf" and "nan" (whatever the NaN's sign) as they occur.
    CsvWriter& field(float value);
    CsvWriter& field(double value);
    CsvWriter& field(std::int64_t value);
    // Any other integer, so that an int or a long long needs no cast.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, std::int64_t>)
    CsvWriter& field(T value) {
        return field(static_cast<std::int64_t>(value));
    }
    // An empty field.
    CsvWriter& empty();
    // Ends the row with "\n".
    void endRow();

    // Rows are gathered in a buffer and written in large pieces, since a
    // stream call per field would cost more than the formatting; flush()
    // hands them to the stream now (and flushes the stream), before anything
    // else is written to it or to another stream the reader sees beside it.
    void flush();

private:
    void separate();
    bool needsQuotes(std::string_view text) const;
    template <class Value>
    void number(Value value);
    // A place for `size` more bytes at the buffer's end, spilling it first when full.
    char* room(std::size_t size);
    void spill();

    std::ostream& out_;
    CsvStyle style_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool numbersNeedQuotes_;  // only with a separator that can occur in a number
    bool rowStarted_ = false;
};

}  // namespace zarvel
