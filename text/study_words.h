// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window's fixed words, UTF-8: its captions, buttons, accessible
// names and the legend of the convergence chart, each written once, so that
// the window and the page label the same control alike. Words that carry a
// count or a name are functions beside them (text/table_words.h,
// text/study_summary.h).
#pragma once

#include <string_view>

namespace zarvel {

// A value that does not exist, in a cell or a sentence.
inline constexpr std::string_view MissingValue = "нет";

// The context menu's and Ctrl+C's action in both tables.
inline constexpr std::string_view CopyRowsCommand = "Копировать строки";

// The window, its tabs and the comparison beside the chart.
inline constexpr std::string_view StudyTitle = "Исследование расчёта — Zarvel";
inline constexpr std::string_view SummaryName = "Расчёт";
inline constexpr std::string_view PinnedCaption = "Закреплённые расчёты:";
inline constexpr std::string_view TabsName = "Разделы исследования";
// The tabs, '&' before each one's Alt key.
inline constexpr std::string_view ChartTab = "&График и формула";
inline constexpr std::string_view TableTab = "&Таблица выбросов";
inline constexpr std::string_view ConvergenceTab = "&Сходимость";
inline constexpr std::string_view CloseCommand = "Закрыть";

// The chart tab.
inline constexpr std::string_view ViewChoiceName = "Вид графика";
inline constexpr std::string_view WholeRunCommand = "Весь расчёт";
inline constexpr std::string_view
    WholeRunHint = "Показать все выбросы (колесо мыши увеличивает, перетаскивание сдвигает)";
inline constexpr std::string_view SaveChartCommand = "Сохранить график…";
inline constexpr std::string_view SaveChartHint = "PDF или PNG по окончанию имени файла, с заголовком расчёта (Ctrl+S)";
inline constexpr std::string_view PrintCommand = "Печать…";
inline constexpr std::string_view PrintHint = "Напечатать график с заголовком расчёта (Ctrl+P)";
inline constexpr std::string_view PreviewButton = "Просмотр печати…";
inline constexpr std::string_view ChartPlotName = "График скорости";
inline constexpr std::string_view ChartPlotHint =
    "Колесо мыши или + и − увеличивают, перетаскивание или стрелки сдвигают, Home показывает весь расчёт";
// The name a saved chart is offered under.
inline constexpr std::string_view ChartFileName = "zarvel-график";

// Saving and printing a chart.
inline constexpr std::string_view PreviewCommand = "Предварительный просмотр…";
inline constexpr std::string_view PdfFilter = "Документ PDF (*.pdf)";
inline constexpr std::string_view PngFilter = "Рисунок PNG (*.png)";
inline constexpr std::string_view SaveChartTitle = "Сохранить график";
inline constexpr std::string_view PrintTitle = "Печать графика";
inline constexpr std::string_view PreviewTitle = "Предварительный просмотр графика";

// The convergence tab.
inline constexpr std::string_view HalvingsCaption = "Делений порции пополам K (m, m/2, … m/2^K):";
inline constexpr std::string_view HalvingsName = "Делений порции пополам K";
inline constexpr std::string_view StartSeriesCommand = "Рассчитать ряд";
inline constexpr std::string_view CancelSeriesCommand = "Отменить";
inline constexpr std::string_view SeriesProgressName = "Рассчитано строк ряда";
// A progress bar's own format: Qt puts the value for %v and the maximum for %m.
inline constexpr std::string_view SeriesProgressFormat = "%v из %m";
inline constexpr std::string_view SeriesTableName = "Ряд сходимости";
inline constexpr std::string_view SeriesPlotName = "График разности по размеру порции";
inline constexpr std::string_view SeriesPortionAxis = "Порция m/2^K, кг";
inline constexpr std::string_view SeriesGapAxis = "Разность, м/с";
inline constexpr std::string_view
    SeriesPlotHint = "Колесо мыши увеличивает, перетаскивание сдвигает, Home показывает весь ряд";
inline constexpr std::string_view ProgramGapLegend = "разность программы";
inline constexpr std::string_view ExactGapLegend = "разность точного счёта";
inline constexpr std::string_view CombinedGapLegend = "разность 2V(m/2) − V(m)";
inline constexpr std::string_view BelowAxisLegend = "разность программы ≤ 0, у края оси";
inline constexpr std::string_view PrecisionLegend = "сказывается одинарная точность";
// The name a saved convergence chart is offered under.
inline constexpr std::string_view SeriesFileName = "zarvel-сходимость";

// The table tab.
inline constexpr std::string_view StateTableName = "Таблица выбросов";
inline constexpr std::string_view PageCaption = "Страница:";
inline constexpr std::string_view PageName = "Страница таблицы";
inline constexpr std::string_view GoToCaption = "Перейти к выбросу n:";
inline constexpr std::string_view GoToName = "Перейти к выбросу номер";
inline constexpr std::string_view GoToCommand = "Перейти";
inline constexpr std::string_view CsvStyleCaption = "Формат CSV:";
inline constexpr std::string_view CsvStyleName = "Формат CSV";
// The two CSV styles, in the order they are offered: comma first, semicolon second.
inline constexpr std::string_view CommaStyleChoice = "поля через «,», точка в числах (1234.5)";
inline constexpr std::string_view SemicolonStyleChoice = "поля через «;», запятая в числах (1234,5)";
inline constexpr std::string_view CsvStyleHint = "Копирование берёт из этого выбора знак дробной части";
inline constexpr std::string_view EveryCaption = "Каждый K-й выброс:";
inline constexpr std::string_view EveryName = "Экспортировать каждый K-й выброс";
inline constexpr std::string_view ExportCommand = "Экспорт в CSV…";
inline constexpr std::string_view CancelExportCommand = "Отменить экспорт";
inline constexpr std::string_view ExportProgressName = "Ход экспорта";
inline constexpr std::string_view ExportTitle = "Экспорт таблицы в CSV";
inline constexpr std::string_view ExportFileFilter = "Таблица CSV (*.csv)";
inline constexpr std::string_view DeclineCommand = "Отмена";
inline constexpr std::string_view NothingToCopy = "Выделите строки, которые нужно скопировать.";

// The pinned runs.
inline constexpr std::string_view PinCommand = "Закрепить расчёт";
inline constexpr std::string_view PinHint = "Оставить этот расчёт на графике рядом со следующими, до пяти (Ctrl+D)";
inline constexpr std::string_view PinnedTableName = "Закреплённые расчёты";
inline constexpr std::string_view UnpinCommand = "Открепить";
inline constexpr std::string_view UnpinHint = "Убрать выбранный в таблице расчёт с графика";
inline constexpr std::string_view UnpinAllCommand = "Открепить все";

}  // namespace zarvel
