// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's output modes, a row each: the option that chooses it, its
// help line and the check of its value, what it needs from the command line
// and the handler that prints it. The one table serves the options' list,
// the check that one mode is chosen and the dispatch.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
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
    std::string_view help;    // what the option does, as the help lists it
    // The placeholder of the option's value in the help; "" for a flag.
    std::string_view valueName;
    ModeNeeds needs;
    bool takesEvery;    // --every thins its rows; the help lists --every after it
    bool takesThreads;  // --threads shares its work out; the help lists --threads after it
    // Reads the option's value into `request`, or tells what is wrong with
    // it; nullptr for a flag.
    std::optional<UsageError> (*readValue)(std::string_view text, Request& request);
    // Prints the mode's output; gives the exit status.
    int (*run)(const Request& request, const Streams& streams);
};

// In the order a clash of two modes names them; the mode of no option last.
extern const std::array<ModeRow, 5> Modes;

// The row of `mode`.
const ModeRow& ModeOf(Mode mode);

}  // namespace zarvel::cli
