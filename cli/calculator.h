// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc: the calculation for scripts, from the command line. The
// program's whole behaviour is here, on streams, so that the benchmark can run
// it in the same process; main() only adds the console.
#pragma once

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

}  // namespace zarvel::cli
