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

// The page's fixed words where the page says its own rather than the
// window's: its study is one column of headed panels, not tabs, and its
// buttons carry signs with a name for a screen reader beside them.
inline constexpr std::string_view PageStudyHeading = "Исследование расчёта";
inline constexpr std::string_view RecordProgressName = "Ход записи расчёта";
inline constexpr std::string_view CancelRecordingCommand = "Отменить";
inline constexpr std::string_view PageChartHeading = "График";
inline constexpr std::string_view PageViewCaption = "Вид:";
inline constexpr std::string_view ZoomInName = "Крупнее";
inline constexpr std::string_view ZoomOutName = "Мельче";
inline constexpr std::string_view PanLeftName = "Левее";
inline constexpr std::string_view PanRightName = "Правее";
inline constexpr std::string_view PageChartName = "График расчёта";
inline constexpr std::string_view PageChartHint =
    "Выделите участок мышью, чтобы увеличить; колесо мыши, кнопки или клавиши +, −, ←, →, Home на графике.";
inline constexpr std::string_view PageComparisonHeading = "Сравнение с формулой ракеты";
// The state table's heading, and its name for a screen reader.
inline constexpr std::string_view PageTableHeading = "Таблица состояний";
inline constexpr std::string_view CopyFromCaption = "Копировать строки с n";
inline constexpr std::string_view CopyToCaption = "по n";
inline constexpr std::string_view PageCopyCommand = "Копировать";
// The page hands its file to the browser's downloads rather than asking where.
inline constexpr std::string_view PageExportCommand = "Скачать CSV";
inline constexpr std::string_view PageConvergenceHeading = "Сходимость";
inline constexpr std::string_view LibraryLicences = "Лицензии библиотек uPlot и fflate (MIT)";

// A browser that runs no script: the page can say only this, as it is written.
inline constexpr std::string_view NoJavaScript = "Для расчёта нужен JavaScript: включите его в браузере.";

// The start of the sentence for a browser that refuses to start the core;
// the browser's own reason follows it, after a blank.
inline constexpr std::string_view StartFailed = "Не удалось запустить расчёт в этом браузере:";

// The line that names the program and its version, before the licence.
inline std::string ProgramVersionLine(std::string_view program, std::string_view version) {
    return std::string(program) + ", версия " + std::string(version) + ".";
}

}  // namespace zarvel
