// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/console.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first, in a block of its own: shellapi.h builds on its definitions.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#endif

namespace zarvel::cli {

#ifdef _WIN32

namespace {

// UTF-16 from the system to UTF-8. WideCharToMultiByte turns an unpaired
// surrogate into U+FFFD, so every argument becomes some valid UTF-8.
std::string Utf8FromWide(const wchar_t* text) {
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

UINT consoleCodePageAtStart = 0;

// Runs before the streams' last flush at exit: flush them first, while the
// console still shows UTF-8.
void RestoreConsoleCodePage() {
    std::cout.flush();
    std::cerr.flush();
    SetConsoleOutputCP(consoleCodePageAtStart);
}

}  // namespace

// argv holds the arguments in the ANSI code page, which has no "∞" and, in
// most of the world, no Cyrillic letters: they arrive as "?". The command line
// itself is UTF-16, and CommandLineToArgvW splits it into arguments as Windows
// programs do.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

// In text mode the C run time writes every "\n" as "\r\n", which would make
// the CSV and the messages differ from every other system's. The console
// shows the UTF-8 texts only in its UTF-8 code page; the one the user had is
// put back at exit.
void PrepareConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    consoleCodePageAtStart = GetConsoleOutputCP();
    if (consoleCodePageAtStart != 0 && consoleCodePageAtStart != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleCodePage);
    }
}

#else

// Linux and the other Unix systems hand the arguments over as the bytes the
// user typed, which are UTF-8 in any current locale.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// The streams pass bytes through unchanged already.
void PrepareConsole() {}

#endif

}  // namespace zarvel::cli
