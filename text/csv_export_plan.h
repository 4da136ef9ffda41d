// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether an export of a run's table opens in a spreadsheet, and what would:
// a common spreadsheet opens at most 1 048 576 lines, and a long run has
// thirty times as many states. The export's lines, its file's size and the
// K whose every-K-th rows fit, with the words the export's question uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/recorded_run.h"
#include "text/csv.h"

namespace zarvel {

// The most lines a common spreadsheet opens, the header's included.
inline constexpr std::int64_t SpreadsheetMostLines = 1'048'576;

// The lines of an export of the states 0 … last, every K-th and the last
// (as WriteStateRows writes them), with the header.
std::int64_t CsvExportLines(std::int64_t last, std::int64_t every);

// The smallest K whose export of the states 0 … last fits SpreadsheetMostLines.
std::int64_t FittingEvery(std::int64_t last);

// The bytes of the header and rows of `run`'s export, every K-th state, in
// `style`: exact for a short export, and for a long one from rows spread
// evenly over it (their lengths change only slowly along a run). Whatever
// the file has before the header (a byte-order mark) is the caller's to add.
std::int64_t EstimateCsvBytes(const RecordedRun& run, std::int64_t every, CsvStyle style);

// A file's size for a message: "640 байт", "12 КБ", "2.4 ГБ" (units of 1024).
std::string FileSizeWords(std::int64_t bytes);

// The question before a long export: how many lines and bytes the file
// would have, that a spreadsheet opens no more, and the rows every K-th
// state gives instead.
std::string LongExportQuestion(std::int64_t lines, std::int64_t bytes, std::int64_t every, std::int64_t fittingLines,
                               std::int64_t fittingBytes);

// The answer that takes every K-th state: "Каждый 30-й выброс".
std::string ThinnedExportChoice(std::int64_t every);
// The answer that takes every row anyway.
inline constexpr std::string_view WholeExportChoice = "Все строки";

// Why an export's file was not written when the file took nothing and gave
// no reason of its own; it follows "Не удалось записать файл «…»: ".
inline constexpr std::string_view DeviceRefusedReason = "файл не принял данные";

}  // namespace zarvel
