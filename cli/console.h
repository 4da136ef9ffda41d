// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the command line needs from the system's console: the arguments as
// UTF-8 and standard output and error that pass UTF-8 through unchanged.
#pragma once

#include <string>
#include <vector>

namespace zarvel::cli {

// The arguments as UTF-8 (on Windows read as UTF-16 from the system and
// converted), argv[0] included.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and error in binary mode and the console's code page UTF-8
// on Windows; nothing elsewhere.
void PrepareConsole();

}  // namespace zarvel::cli
