// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/quoting.h"

#include <algorithm>

namespace zarvel {
namespace {

bool LeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), LeadByte));
}

std::string_view LeadingCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LeadByte(text[i]) && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string Quoted(std::string_view text) {
    const std::string_view start = LeadingCharacters(text, QuotedCharacters);
    std::string shown = "«";
    for (const char c : start) {
        const auto byte = static_cast<unsigned char>(c);
        shown.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
    }
    if (start.size() < text.size()) {
        shown += "…";
    }
    return shown + "»";
}

}  // namespace zarvel
