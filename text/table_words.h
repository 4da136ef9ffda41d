// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words around the study window's table of states that carry a count:
// its pages, a selection too long to copy and a row number refused, each
// count in the form it takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvel {

// What Ctrl+C does, before anything has been copied from this run.
std::string CopyHint(std::int64_t mostRows);

// Beside the page's number: "из 305 (по 100 000 строк)".
std::string PageTotal(std::int64_t pages, std::int64_t pageRows);

// A selection of `rows` rows, more than the `mostRows` a copy takes.
std::string TooLongSelection(std::int64_t rows, std::int64_t mostRows);

// The copy's status: under way, and done, with the rows it holds.
std::string CopyingStatus(std::int64_t rows);
std::string CopiedStatus(std::int64_t rows);

// The export's status, `fileName` as the user chose it (UTF-8): under way,
// written, and cancelled with nothing left behind.
std::string ExportingStatus(std::string_view fileName);
std::string ExportWrittenStatus(std::string_view fileName);
std::string ExportCancelledStatus(std::string_view fileName);

// «Перейти к выбросу n» with a text that is not a row number 0 … last: the
// text quoted by its start, as every echo is.
std::string StateNumberRefusal(std::string_view text, std::int64_t last);

// A file the export could not create or write, with the system's reason.
std::string FileNotCreated(std::string_view fileName, std::string_view reason);
std::string FileNotWritten(std::string_view fileName, std::string_view reason);

}  // namespace zarvel
