// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's own words around --batch, UTF-8: where the lines come from
// and why a file cannot be read. Names arrive quoted (runtime/quoting.h).
#pragma once

#include <string>
#include <string_view>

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

}  // namespace zarvel
