// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a zarvel-calc command line asks for, read and checked in one place:
// the output mode and every value it needs, so that a mode's handler never
// looks at the command line again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/ejection.h"
#include "text/usage_words.h"

namespace zarvel::cli {

// The four numbers of a run are InputArguments, named and captioned with the
// command line's refusals (text/usage_words.h).

// The kinds of output, one at a time; cli/modes.h has a row for each.
enum class Mode {
    Result,    // the window's four results (no option)
    Table,     // --table [--every K]
    Compare,   // --compare
    Converge,  // --converge K
    Batch,     // --batch FILE
};

// A command line read and checked: everything its mode needs, in values.
struct Request {
    Mode mode = Mode::Result;
    float target = EscapeSpeed;
    EjectionInput input{};   // the four numbers, for every mode but Batch
    std::string batchPath;   // Batch: a file name, or "-" for standard input
    std::int64_t every = 1;  // Table: every K-th state
    int convergeK = 0;       // Converge: the portions m … m/2^K
    int threads = 0;         // Converge: worker threads; 0 for every CPU this process may run on
};

// A text the command line asks to see instead of a calculation (--help, --version).
struct ShownText {
    std::string text;
};

// A usage error: what is wrong with the command line, in one line.
struct UsageError {
    std::string message;
};

// A whole non-negative integer, digits only, as the options' counts are written.
std::optional<std::int64_t> ReadCount(std::string_view text);

// Reads `arguments` (the program's name first, as in argv) into a request,
// or the text to show, or the first thing wrong with them.
std::variant<Request, ShownText, UsageError> ReadRequest(const std::vector<std::string>& arguments);

}  // namespace zarvel::cli
