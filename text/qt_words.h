// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Russian for the few texts of Qt's own dialogs and key names that Qt's
// Russian translation leaves in English, UTF-8: the file dialog's file types,
// the body of «О Qt», the name of the Return key (the help and the keyboard
// call it Enter).
#pragma once

#include <span>
#include <string_view>

namespace zarvel {

struct QtWord {
    std::string_view context;  // Qt's translation context, a class name
    std::string_view source;   // Qt's English text, or its beginning
    bool wholeText;            // false: every source that begins so
    std::string_view russian;  // with the same %1, %2 … as the source
};

// The table, for a translator installed after Qt's own.
std::span<const QtWord> QtWords();

// The Russian for Qt's `source` in `context`; empty where Qt's translation is kept.
std::string_view QtWordFor(std::string_view context, std::string_view source);

}  // namespace zarvel
