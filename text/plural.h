// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A count with its noun in the Russian form the count takes: "1 строка",
// "2 строки", "5 строк", "11 строк", "21 строка". Every count the program
// puts into words goes through here, so that no front end picks the form
// on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvel {

// The three forms of a noun after a number: after 1, 21, 101 (one); after
// 2–4, 22–24 (few); after 0, 5–20, 25–30, 111–114 (many).
struct PluralForms {
    std::string_view one;
    std::string_view few;
    std::string_view many;
};

// Rows of a table: "1 строка", "2 строки", "5 строк".
inline constexpr PluralForms RowForms{"строка", "строки", "строк"};
// Rows after «не больше», «до»: "не больше 1 строки", "не больше 5 строк".
inline constexpr PluralForms UpToRowForms{"строки", "строк", "строк"};
// Ejections after «после»: "после 1 выброса", "после 2 выбросов".
inline constexpr PluralForms AfterEjectionForms{"выброса", "выбросов", "выбросов"};

// The form of `forms` that follows the number `count` (of either sign).
std::string_view PluralWord(std::int64_t count, const PluralForms& forms);

// "21 строка": the count in plain digits, a space and its word.
std::string CountPhrase(std::int64_t count, const PluralForms& forms);

// "18 175 651 выброса": the count grouped as GroupedCount writes it, then
// `space` and its word; messages join the two with a no-break space.
std::string GroupedCountPhrase(std::int64_t count, const PluralForms& forms, std::string_view space = " ");

}  // namespace zarvel
