// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "calc/ejection.h"
#include "text/calculator_words.h"
#include "text/csv.h"
#include "text/number_text.h"
#include "text/outcome_words.h"
#include "text/quoting.h"
#include "text/stream_sink.h"
#include "text/usage_words.h"

namespace zarvel::cli {
namespace {

// The first four blank-separated words of a batch line, and how many words
// it has in all: a line is split once, and keeps no list of its words. A
// piece of nothing but invisible blanks (U+200B, U+00A0 alone) is a blank
// like a space, not a word: it would otherwise read as 0.
struct BatchWords {
    std::array<std::string_view, 4> first;
    std::size_t count = 0;
};

BatchWords SplitBatchLine(std::string_view line) {
    BatchWords words;
    constexpr std::string_view blanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
        const std::string_view word = line.substr(start, end - start);
        if (!IsBlankText(word)) {
            if (words.count < words.first.size()) words.first[words.count] = word;
            ++words.count;
        }
        start = line.find_first_not_of(blanks, end);
    }
    return words;
}

// Reads one batch line: the input, or what is wrong with it.
std::variant<EjectionInput, std::string> ReadBatchLine(const BatchWords& words) {
    if (words.count != InputArguments.size()) {
        return BatchWordCount(words.count);
    }
    float values[4];
    for (std::size_t i = 0; i < words.first.size(); ++i) {
        const std::optional<double> number = TextToNumber(words.first[i]);
        if (!number) {
            return BatchNotANumber(NamedInput(InputArguments[i]), Quoted(words.first[i]));
        }
        values[i] = ToSingle(*number);
    }
    return EjectionInput{values[0], values[1], values[2], values[3]};
}

}  // namespace

int RunBatch(std::istream& source, std::string_view sourceName, float target, std::ostream& out, std::ostream& err) {
    StreamSink sink(out);
    CsvWriter csv(sink);
    csv.field("line").field("M0").field("V0").field("m").field("u").field("outcome");
    csv.field("speed").field("mass").field("gas").field("n");
    csv.endRow();
    bool everyLineRead = true;
    // The line goes into a buffer of fixed size: a line, however long and
    // with or without an end, is never held whole, only skipped to its end.
    // The buffer has room for a byte-order mark and a CR besides the longest
    // line, which are not the line's own bytes.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::array<char, byteOrderMark.size() + LongestBatchLine + 2> buffer;
    // A full disk or a closed pipe ends the batch: the rest would go nowhere.
    for (std::int64_t number = 1; out; ++number) {
        source.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = source.gcount();
        if (got == 0 && !source.good()) break;  // the end, or a failed read
        bool tooLong = false;
        auto length = static_cast<std::size_t>(got);
        if (source.fail() && !source.bad()) {
            // The buffer filled before the line ended.
            tooLong = true;
            source.clear();
            source.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else if (!source.eof()) {
            --length;  // the line end was taken, not stored
        }
        std::string_view text(buffer.data(), length);
        // A file saved by a Windows editor starts with a byte-order mark and
        // ends its lines with CR LF.
        if (number == 1 && text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
        if (!tooLong && text.ends_with('\r')) text.remove_suffix(1);
        tooLong = tooLong || text.size() > LongestBatchLine;
        std::variant<EjectionInput, std::string> read = BatchLineTooLong(LongestBatchLine);
        if (!tooLong) {
            const BatchWords words = SplitBatchLine(text);
            if (words.count == 0) continue;  // a blank line between groups of variants
            read = ReadBatchLine(words);
        }
        csv.field(number);
        if (const auto* problem = std::get_if<std::string>(&read)) {
            everyLineRead = false;
            csv.empty().empty().empty().empty().field("BadInput").empty().empty().empty().empty();
            csv.endRow();
            csv.flush();
            err << ProgramName << ": " << BatchLineRefused(number, *problem) << '\n';
            err.flush();
            continue;
        }
        const EjectionInput& input = std::get<EjectionInput>(read);
        const EjectionOutcome outcome = RunEjections(input, target);
        csv.field(input.ShipMass).field(input.StartSpeed).field(input.PortionMass).field(input.GasSpeed);
        csv.field(OutcomeToken(outcome)).field(outcome.state.Speed).field(outcome.state.ShipMass);
        csv.field(outcome.state.GasMass).field(outcome.state.EjectionCount);
        csv.endRow();
        // Each row as soon as it is computed, to a terminal, a pipe or a
        // file alike: a row costs a whole run, and a reader waits for it.
        csv.flush();
    }
    csv.flush();
    if (source.bad()) {
        err << ProgramName << ": " << BatchReadBroken(sourceName) << '\n';
        return ExitFailed;
    }
    return everyLineRead ? ExitDone : ExitFailed;
}

}  // namespace zarvel::cli
