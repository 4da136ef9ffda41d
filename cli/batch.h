// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc --batch: many runs, one a line, read from a stream and written
// as CSV rows. Apart from the program's top so that the fuzz target reads
// lines with nothing else of the program around it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

#include "cli/calculator.h"

namespace zarvel::cli {

// The longest batch line read, in bytes without its line end: a line of four
// numbers is a few dozen, and a longer one is refused without being held.
inline constexpr std::size_t LongestBatchLine = 4096;

// --batch on streams: each line of `source` ("M0 V0 m u") as a CSV row to
// `out`, an unreadable or too long line as a BadInput row and a message
// naming its line to `err`; blank lines are skipped. `sourceName` names the
// source in the message on a failed read ("стандартного ввода", «файл»).
// Each row is handed out as soon as it is computed. A line's length leaves
// out its line end (LF or CR LF) and the first line's byte-order mark. Stops
// at the first row that `out` does not take. Gives ExitDone when every line
// was read, else ExitFailed.
int RunBatch(std::istream& source, std::string_view sourceName, float target, std::ostream& out, std::ostream& err);

}  // namespace zarvel::cli
