// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/utf8_repair.h"

namespace zarvel {
namespace {

// What a lead byte starts: the character's length and the range its second
// byte must lie in, which is what rules out overlong forms, surrogates and
// code points past U+10FFFF; length 0 for a byte that starts nothing.
struct Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char byte) {
    if (byte < 0x80) return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string RepairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Lead lead = LeadOf(static_cast<unsigned char>(text[i]));
        if (lead.length == 0) {
            repaired += ReplacementCharacter;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        for (; taken < lead.length && i + taken < text.size(); ++taken) {
            const auto byte = static_cast<unsigned char>(text[i + taken]);
            const unsigned char low = taken == 1 ? lead.low : 0x80;
            const unsigned char high = taken == 1 ? lead.high : 0xBF;
            if (byte < low || byte > high) break;
        }
        if (taken == lead.length) {
            repaired.append(text.substr(i, taken));
        } else {
            repaired += ReplacementCharacter;
        }
        i += taken;
    }
    return repaired;
}

}  // namespace zarvel
