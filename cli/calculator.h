// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc: the calculation for scripts, from the command line. The
// program's whole behaviour is here, on streams, so that the benchmark can run
// it in the same process; main() only adds the console.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zarvel::cli {

inline constexpr std::string_view ProgramName = "zarvel-calc";

// The exit statuses.
inline constexpr int ExitDone = 0;    // the calculation ran (or help, version)
inline constexpr int ExitFailed = 1;  // the run faulted or cannot reach the target; a batch line was unreadable
inline constexpr int ExitUsage = 2;   // the command line is wrong: nothing was calculated

// Runs zarvel-calc with `arguments` (the program's name first, as in argv):
// results to `out`, explanations and usage errors to `err`, a batch "-" from
// `in`. Gives the exit status.
int RunCalculator(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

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
