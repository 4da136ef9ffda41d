// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's menus, UTF-8, '&' before each entry's Alt key, and the
// titles of the windows their entries open. The form's buttons have their
// own captions (text/form_words.h): a menu names the same command in the
// menu's way.
#pragma once

#include <string_view>

namespace zarvel {

// «Расчёт»: the form's three commands.
inline constexpr std::string_view CalculationMenuTitle = "&Расчёт";
inline constexpr std::string_view CalculateMenuItem = "&Выполнить расчёт";
inline constexpr std::string_view ClearMenuItem = "&Очистить";
inline constexpr std::string_view ExitMenuItem = "В&ыход";

// «Исследование», between the calculation and the help, with the entry that
// opens the study window.
inline constexpr std::string_view StudyMenuTitle = "&Исследование";
inline constexpr std::string_view StudyMenuItem = "&Исследование…";

// «Справка».
inline constexpr std::string_view HelpMenuTitle = "&Справка";
inline constexpr std::string_view HelpMenuItem = "&Справка Zarvel";
inline constexpr std::string_view AboutMenuItem = "&О программе";
inline constexpr std::string_view AboutQtMenuItem = "О &Qt";

// The windows those entries open.
inline constexpr std::string_view HelpWindowTitle = "Справка — Zarvel";
inline constexpr std::string_view AboutTitle = "О программе";
inline constexpr std::string_view AboutQtTitle = "О Qt";

}  // namespace zarvel
