// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/plural.h"

#include "text/messages.h"

namespace zarvel {

// The form depends on the last two digits alone, so the sign is dropped first: -21 leaves 21 and
// takes `one`, as 21 does.
std::string_view PluralWord(std::int64_t count, const PluralForms& forms) {
    // The magnitude as unsigned, so that the most negative count has one too.
    const std::uint64_t magnitude = count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count)
                                              : static_cast<std::uint64_t>(count);
    const std::uint64_t last = magnitude % 10;
    const std::uint64_t lastTwo = magnitude % 100;
    // Tested before the last digit, because 11 to 14 take `many` whatever they end in: 112 stops
    // here, while 122 goes on to `few`.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return forms.many;
    }
    if (last == 1) {
        return forms.one;
    }
    if (last >= 2 && last <= 4) {
        return forms.few;
    }
    // Endings 0 and 5 to 9 are left, so zero comes here too.
    return forms.many;
}

std::string CountPhrase(std::int64_t count, const PluralForms& forms) {
    return std::to_string(count) + " " + std::string(PluralWord(count, forms));
}

std::string GroupedCountPhrase(std::int64_t count, const PluralForms& forms, std::string_view space) {
    std::string text = GroupedCount(count);
    text.append(space);
    text.append(PluralWord(count, forms));
    return text;
}

}  // namespace zarvel
