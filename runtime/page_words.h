// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words only the web page says, UTF-8: what differs where a browser, not
// a desktop, holds the study (one thread, a download handed to the browser,
// a file held in the page's memory), and the page's refusals of a row number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvel {

// The most bytes of CSV the page gathers before handing the file to the
// browser: the whole file is held in the tab's memory until the browser takes
// it, and browsers drop far larger downloads made in a page without a word.
inline constexpr std::int64_t PageMostCsvBytes = std::int64_t{512} * 1024 * 1024;

// A convergence series before it starts: on the page its rows are computed
// one after another between the page's other work.
std::string PageConvergenceReadyStatus();

// The file `name` of `bytes` bytes went to the browser: the page cannot see
// whether the browser saved it, so it says only what it did.
std::string PageCsvHandedOver(std::string_view name, std::int64_t bytes);

// An export of about `bytes` bytes the page cannot hold, and the K whose
// every-K-th rows it can.
std::string PageCsvTooLarge(std::int64_t bytes, std::int64_t fittingEvery);

// The study export of `name` under way, and cancelled before the file was made.
std::string CsvExportRunning(std::string_view name);
std::string CsvExportCancelled(std::string_view name);

// The chart's target line in its legend.
inline constexpr std::string_view TargetCurveName = "Цель";

// The answer that drops a long export.
inline constexpr std::string_view CancelChoice = "Отмена";

// The study after its recording was cancelled: the run was calculated, but
// nothing of it is recorded, and what brings it back.
std::string RecordingCancelledSummary();

// «Перейти к выбросу n» with a text that is not a row number 0 … last: the
// text quoted by its start, as every echo is.
std::string GoToRefusal(std::string_view text, std::int64_t last);

// The copy's row numbers are not two numbers 0 … last `mostRows` apart at most.
std::string CopyRangeRefusal(std::int64_t last, std::int64_t mostRows);

// `rows` rows went to the clipboard.
std::string CopiedRows(std::int64_t rows);

// The browser refused to take the copied rows.
inline constexpr std::string_view ClipboardRefused = "Браузер не дал записать в буфер обмена.";

// The page cannot calculate: the browser has no WebAssembly, or refuses it.
inline constexpr std::string_view NoWebAssembly =
    "Этот браузер не выполняет WebAssembly (его нет или он отключён настройками), а без него страница не "
    "считает. Откройте файл в другом браузере: Chrome, Edge, Firefox или Safari последних лет.";

}  // namespace zarvel
