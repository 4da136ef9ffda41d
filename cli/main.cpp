// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc: the ejection model from the command line, for scripts and for
// preparing many variants of a problem.
#include <iostream>

#include "cli/calculator.h"
#include "cli/console.h"

int main(int argc, char** argv) {
    zarvel::cli::PrepareConsole();
    // The results go out in large pieces; C stdio is not used beside them.
    std::ios::sync_with_stdio(false);
    return zarvel::cli::RunCalculator(zarvel::cli::Utf8Arguments(argc, argv), std::cin, std::cout, std::cerr);
}
