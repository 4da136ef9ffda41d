// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's output modes, a row each: the option that chooses it, what it
// needs from the command line and the handler that prints it. The one table
// serves both the check that one mode is chosen and the dispatch.
#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "cli/request.h"

namespace zarvel::cli {

// The streams a handler works on.
struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// What a mode takes besides its option.
enum class ModeNeeds {
    Numbers,    // the four numbers M0 V0 m u
    BatchFile,  // the option's file, and no numbers
};

struct ModeRow {
    Mode mode;
    std::string_view option;  // "" for the mode chosen by no option
    ModeNeeds needs;
    bool takesEvery;  // --every thins its rows
    // Prints the mode's output; gives the exit status.
    int (*run)(const Request& request, const Streams& streams);
};

// In the order a clash of two modes names them; the mode of no option last.
extern const std::array<ModeRow, 5> Modes;

// The row of `mode`.
const ModeRow& ModeOf(Mode mode);

}  // namespace zarvel::cli
