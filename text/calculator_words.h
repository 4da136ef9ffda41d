// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's own words around --batch, UTF-8: where the lines come from,
// why a file cannot be read or a line is refused. Names and echoed words
// arrive quoted (text/quoting.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/usage_words.h"

namespace zarvel {

// Where the lines come from when the file is "-", as a message names it.
inline constexpr std::string_view StandardInputName = "стандартного ввода";

// `quotedPath` names a folder, not a file.
inline std::string FolderNotFile(std::string_view quotedPath) {
    return std::string(quotedPath) + " — папка, а нужен файл";
}

// `quotedPath` cannot be opened for reading.
inline std::string FileNotOpened(std::string_view quotedPath) {
    return "не удаётся открыть файл " + std::string(quotedPath);
}

// The reading of the lines' source failed before its end.
inline std::string BatchReadBroken(std::string_view sourceName) {
    return "--batch: чтение " + std::string(sourceName) + " прервалось";
}

// Line `number` is refused for `problem`, one of the three below.
inline std::string BatchLineRefused(std::int64_t number, std::string_view problem) {
    return "строка " + std::to_string(number) + ": " + std::string(problem);
}

// A line of `count` words, not four.
inline std::string BatchWordCount(std::size_t count) {
    return std::string(FourNumbersNeeded) + ", а в строке " + std::to_string(count);
}

// A word of the line, `named` (text/usage_words.h), that is not a number.
inline std::string BatchNotANumber(std::string_view named, std::string_view quotedWord) {
    return std::string(named) + ": " + std::string(quotedWord) + " — не число";
}

// A line longer than the `longest` bytes read.
inline std::string BatchLineTooLong(std::size_t longest) {
    return "строка длиннее " + std::to_string(longest) + " байт, а " + std::string(FourNumbersNeeded);
}

}  // namespace zarvel
