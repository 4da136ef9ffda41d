// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of a study's link, UTF-8: the commands that copy and open it on
// the desktop and the page, and the one line that says why a link, or part
// of it, was not read, or that it was made in the other program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/study_link.h"

namespace zarvel {

// The main window's menu «Исследование», '&' before the Alt key.
inline constexpr std::string_view CopyLinkMenuItem = "Скопировать &ссылку на расчёт";
inline constexpr std::string_view OpenLinkMenuItem = "&Открыть ссылку…";

// The dialog that takes a link, and the title of its refusal.
inline constexpr std::string_view OpenLinkTitle = "Открыть ссылку";
inline constexpr std::string_view
    OpenLinkPrompt = "Ссылка на расчёт (адрес страницы с «#…» или только часть после «#»):";
inline constexpr std::string_view LinkMessageTitle = "Ссылка на расчёт";

// The page's button, the field it copies from, and what it says after.
inline constexpr std::string_view PageCopyLinkCommand = "Скопировать ссылку";
inline constexpr std::string_view PageLinkFieldName = "Ссылка на этот расчёт";
inline constexpr std::string_view LinkCopied = "Ссылка скопирована в буфер обмена.";
inline constexpr std::string_view
    LinkNotCopied = "Браузер не дал скопировать ссылку: она выделена в поле рядом, скопируйте её сами (Ctrl+C).";

// The one line for a link's problem: which key, and why; what was not read
// keeps its default.
std::string DescribeLinkProblem(const LinkProblem& problem);

// The page draws no pinned runs: the `count` pins a link carries (none: an
// empty text) stay in its address, and the page says so beside the link.
std::string PageCarriedPins(std::size_t count);

// The one line for a link made in `linkProgram`, opened in the program of
// `targetSpeed`: the target, and with it the count, differs.
std::string LinkFromOtherProgram(std::string_view linkProgram, float targetSpeed);

}  // namespace zarvel
