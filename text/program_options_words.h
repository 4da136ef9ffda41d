// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window programs' own command line, UTF-8: what --help says of their
// two options, and their words when an argument is refused. Qt's parser
// words the rest (text/qt_words.h for what its translation lacks); the
// description is the programs' purpose (text/about_words.h).
#pragma once

#include <string>
#include <string_view>

namespace zarvel {

inline constexpr std::string_view HelpOptionHelp = "Показать эту справку и выйти.";
inline constexpr std::string_view VersionOptionHelp = "Показать версию программы и выйти.";

// After every refusal: where the options are listed.
inline std::string HelpReference(std::string_view program) { return "Справка: " + std::string(program) + " --help"; }

// An argument given to a program that takes none, `quotedArgument` quoted as
// every echo is (text/quoting.h).
inline std::string SurplusArgument(std::string_view quotedArgument) {
    return "лишний аргумент " + std::string(quotedArgument) + ": программа не принимает аргументов.";
}

}  // namespace zarvel
