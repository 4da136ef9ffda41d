// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/csv_export_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/messages.h"
#include "text/plural.h"
#include "text/state_rows.h"

namespace zarvel {
namespace {

// Rows measured for a long export: enough that the mean length is within a
// fraction of a per cent, few enough to read in a blink on the GUI thread.
constexpr std::int64_t SampleRows = 2048;

std::int64_t ExportRows(std::int64_t last, std::int64_t every) {
    every = std::max<std::int64_t>(every, 1);
    return last / every + 1 + (last % every != 0 ? 1 : 0);
}

}  // namespace

std::int64_t CsvExportLines(std::int64_t last, std::int64_t every) { return ExportRows(last, every) + 1; }

std::int64_t FittingEvery(std::int64_t last) {
    // Below last / (most rows) a stride leaves more rows than fit; from there
    // the first stride that fits is at most a step or two away.
    std::int64_t every = std::max<std::int64_t>(last / (SpreadsheetMostLines - 1), 1);
    while (CsvExportLines(last, every) > SpreadsheetMostLines) {
        ++every;
    }
    return every;
}

std::int64_t EstimateCsvBytes(const RecordedRun& run, std::int64_t every, CsvStyle style) {
    every = std::max<std::int64_t>(every, 1);
    const auto last = run.count();
    const auto rows = ExportRows(last, every);
    StringSink header;
    {
        CsvWriter writer(header, style);
        WriteStateHeader(writer);
    }
    const auto headerBytes = static_cast<std::int64_t>(header.size());
    StringSink text;
    CsvWriter writer(text, style);
    if (rows <= SampleRows) {
        WriteStateRows(run, 0, last, every, writer);
        writer.flush();
        return headerBytes + static_cast<std::int64_t>(text.size());
    }
    // The states due on the stride, evenly chosen, the first and the last among them.
    StateRowWriter sample(writer, StudyStateColumns, run.input());
    const auto due = last / every;  // the due states are 0, every, … due·every
    std::array<EjectionState, 2> pair{};
    for (std::int64_t i = 0; i < SampleRows; ++i) {
        const auto n = i * due / (SampleRows - 1) * every;
        if (n == 0) {
            sample.Write(run.StateAt(0));
        } else {
            run.States(n - 1, pair);
            sample.Write(pair[1], &pair[0]);
        }
    }
    writer.flush();
    const double mean = static_cast<double>(text.size()) / static_cast<double>(SampleRows);
    return headerBytes + std::llround(mean * static_cast<double>(rows));
}

std::string FileSizeWords(std::int64_t bytes) {
    constexpr std::array<std::string_view, 4> units{"КБ", "МБ", "ГБ", "ТБ"};
    if (bytes < 1024) {
        return GroupedCount(bytes) + std::string(NoBreakSpace) + "байт";
    }
    double size = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (size >= 1024.0 && unit + 1 < units.size()) {
        size /= 1024.0;
        ++unit;
    }
    // Two significant digits, three from 100 on: "2.4 ГБ", "12 КБ", "640 МБ".
    return MessageNumber(size, size < 100.0 ? 2 : 3) + std::string(NoBreakSpace) + std::string(units[unit]);
}

std::string LongExportQuestion(std::int64_t lines, std::int64_t bytes, std::int64_t every, std::int64_t fittingLines,
                               std::int64_t fittingBytes) {
    return "В файле будет " + GroupedCountPhrase(lines, RowForms, NoBreakSpace) + " (около " + FileSizeWords(bytes) +
           "), а электронная таблица открывает не больше " +
           GroupedCountPhrase(SpreadsheetMostLines, RowForms, NoBreakSpace) + ".\n\nЭкспортировать каждый " +
           GroupedCount(every) + "-й выброс: " + GroupedCountPhrase(fittingLines, RowForms, NoBreakSpace) + " (около " +
           FileSizeWords(fittingBytes) + ")?";
}

std::string ThinnedExportChoice(std::int64_t every) { return "Каждый " + GroupedCount(every) + "-й выброс"; }

}  // namespace zarvel
