// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one way a window turns the UTF-8 texts of zarvel_text into Qt's.
#pragma once

#include <QString>

#include <string_view>

namespace zarvel {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace zarvel
