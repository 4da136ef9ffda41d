// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/quoting.h"

#include <algorithm>

#include "runtime/utf8_repair.h"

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

std::string Quoted(std::string_view raw) {
    // Bytes that are not UTF-8 become U+FFFD first, so that the message stays text.
    const std::string text = RepairUtf8(raw);
    const std::string_view start = LeadingCharacters(text, QuotedCharacters);
    std::string shown = "«";
    for (std::size_t i = 0; i < start.size(); ++i) {
        const auto byte = static_cast<unsigned char>(start[i]);
        // U+0080-U+009F (C1 controls) take two bytes, the second below 0xA0.
        if (byte == 0xC2 && i + 1 < start.size() && static_cast<unsigned char>(start[i + 1]) < 0xA0) {
            ++i;
            shown.push_back(' ');
            continue;
        }
        shown.push_back(byte < 0x20 || byte == 0x7F ? ' ' : start[i]);
    }
    if (start.size() < text.size()) {
        shown += "…";
    }
    return shown + "»";
}

}  // namespace zarvel
