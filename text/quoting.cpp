// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/quoting.h"

#include <algorithm>

#include "text/utf8_repair.h"

namespace zarvel {
namespace {

bool LeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The length of a well-formed UTF-8 character from its lead byte.
std::size_t CharacterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// The code point of one well-formed UTF-8 character.
char32_t CodePoint(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    char32_t point = character.size() == 1 ? lead : lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k) {
        point = point << 6 | (static_cast<unsigned char>(character[k]) & 0x3F);
    }
    return point;
}

// The characters that would break the message's line or change how the
// rest of it reads: the controls (C0, DEL, C1), the line and paragraph
// separators, the marks and embeddings that reorder bidirectional text, and
// the invisible tag characters that can spell a hidden text.
bool Unshown(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xE0000 && c <= 0xE007F);
}

// Well-formed UTF-8 with each unshown character as a blank.
std::string BlankUnshown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view character = text.substr(i, CharacterLength(text[i]));
        i += character.size();
        if (Unshown(CodePoint(character))) {
            shown.push_back(' ');
        } else {
            shown.append(character);
        }
    }
    return shown;
}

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

std::string Quoted(std::string_view text) { return "«" + Shown(text) + "»"; }

std::string Shown(std::string_view raw) {
    // Bytes that are not UTF-8 become U+FFFD first, so that the message stays text.
    const std::string text = RepairUtf8(raw);
    const std::string_view start = LeadingCharacters(text, QuotedCharacters);
    std::string shown = BlankUnshown(start);
    if (start.size() < text.size()) {
        shown += "…";
    }
    return shown;
}

std::string OnOneLine(std::string_view raw) { return BlankUnshown(RepairUtf8(raw)); }

}  // namespace zarvel
