// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/console.h"

namespace zarvel::cli {

#ifdef _WIN32

// TODO(Windows): read the arguments with GetCommandLineW and
// CommandLineToArgvW and convert them with WideCharToMultiByte(CP_UTF8), since
// argv holds them in the ANSI code page, which loses every Cyrillic letter and
// "∞" outside it; until then argv is taken as it is.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// TODO(Windows): _setmode(_fileno(stdout), _O_BINARY) and the same for stderr,
// so that "\n" is not turned into "\r\n" inside the CSV, and
// SetConsoleOutputCP(CP_UTF8), so that the console shows the Russian texts.
void PrepareConsole() {}

#else

// Linux and the other Unix systems hand the arguments over as the bytes the
// user typed, which are UTF-8 in any current locale.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// The streams pass bytes through unchanged already.
void PrepareConsole() {}

#endif

}  // namespace zarvel::cli
