// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one CSV writer, for the command line's tables, the study window's
// export, the page's and the rows copied as text. Rows end with "\n", the
// text is UTF-8 as given, and the writer puts no byte-order mark in front: a
// caller that wants one writes it first. A field is quoted ("..." with ""
// for a quote inside) only when it holds the separator, a quote, CR or LF.
// Numbers are the shortest text that reads back to the very same value, so
// that a table read back holds the same bits.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace zarvel {

struct CsvStyle {
    char separator;
    char decimalPoint;
};

inline constexpr CsvStyle CsvComma{',', '.'};      // ',' separator, '.' point
inline constexpr CsvStyle CsvSemicolon{';', ','};  // Russian spreadsheets

// The style a spreadsheet of a locale with this decimal mark reads: with a
// decimal comma a ',' would split every number, so fields go by ';'.
constexpr CsvStyle CsvStyleForDecimalMark(std::string_view mark) { return mark == "," ? CsvSemicolon : CsvComma; }

// What a file of rows starts with so that a spreadsheet reads it as UTF-8.
inline constexpr std::string_view CsvByteOrderMark = "\xEF\xBB\xBF";

class CsvWriter {
public:
    // `out` outlives the writer, which hands it what is still buffered as it ends.
    explicit CsvWriter(ByteSink& out, CsvStyle style = CsvComma);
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
    requires(!std::same_as<T, bool> && !std::same_as<T, char> &&
             !std::same_as<T, std::int64_t>) CsvWriter& field(T value) {
        return field(static_cast<std::int64_t>(value));
    }
    // An empty field.
    CsvWriter& empty();
    // Ends the row with "\n".
    void endRow();

    // A whole row of numbers, the same text as a field() each and endRow():
    // with one look at the buffer for the row, since a table of states has
    // tens of millions of them and the bookkeeping per field would cost a
    // good part of the formatting.
    template <class... Values>
    void numberRow(Values... values) {
        static_assert(sizeof...(Values) > 0, "a row has at least one number");
        if (numbersNeedQuotes_ || style_.decimalPoint != '.' || rowStarted_) {
            (field(values), ...);
            endRow();
            return;
        }
        char* const start = room(sizeof...(Values) * (MaxNumber + 1));
        char* end = start;
        ((end = put(end, values), *end++ = style_.separator), ...);
        end[-1] = '\n';
        used_ += static_cast<std::size_t>(end - start);
        if (used_ >= FlushAt) spill();
    }

    // Rows are gathered in a buffer and written in large pieces, since a
    // sink's call per field would cost more than the formatting; flush()
    // hands them to the sink now (and flushes it), before anything else is
    // written to it or to another stream the reader sees beside it.
    void flush();

private:
    // The buffer goes to the sink once a row ends past this much: large
    // enough that the sink's cost per call vanishes, small enough to stay
    // in the cache.
    static constexpr std::size_t FlushAt = std::size_t{64} * 1024;
    static constexpr std::size_t Capacity = FlushAt + 4096;
    // The longest text of a number: a double's shortest text has at most 24
    // characters, an integer's 20.
    static constexpr std::size_t MaxNumber = 32;

    // A number's text with '.' as the point at `text`, which has room for
    // MaxNumber characters; gives its end.
    static char* put(char* text, float value);
    static char* put(char* text, double value);
    static char* put(char* text, std::int64_t value);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> &&
             !std::same_as<T, std::int64_t>) static char* put(char* text, T value) {
        return put(text, static_cast<std::int64_t>(value));
    }

    void separate();
    bool needsQuotes(std::string_view text) const;
    template <class Value>
    void number(Value value);
    // A place for `size` more bytes at the buffer's end, spilling it first when full.
    char* room(std::size_t size);
    void spill();

    ByteSink& out_;
    CsvStyle style_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool numbersNeedQuotes_;  // only with a separator that can occur in a number
    bool rowStarted_ = false;
};

}  // namespace zarvel
