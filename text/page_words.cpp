// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/page_words.h"

#include "text/csv_export_plan.h"
#include "text/form_words.h"
#include "text/messages.h"
#include "text/quoting.h"

namespace zarvel {

// Builds the page's Russian status lines and refusals by joining fixed phrases with the caller's
// values. Nothing is checked here: the caller decides which sentence applies and works out the
// numbers in it.
std::string PageConvergenceReadyStatus() {
    return "Ряд считает тот же расчёт с порциями m, m/2, m/4, … по очереди, между откликами страницы.";
}

std::string PageCsvHandedOver(std::string_view name, std::int64_t bytes) {
    return "Таблица (" + FileSizeWords(bytes) + ") передана браузеру как «" + std::string(name) +
           "»; сохранил ли он файл и куда, показывает браузер.";
}

std::string CsvExportRunning(std::string_view name) { return "Идёт экспорт в «" + std::string(name) + "»…"; }

std::string CsvExportCancelled(std::string_view name) {
    return "Экспорт отменён; файл «" + std::string(name) + "» не записан.";
}

// The limit is printed from PageMostCsvBytes, so the sentence follows that constant, while
// `fittingEvery` is printed as given.
std::string PageCsvTooLarge(std::int64_t bytes, std::int64_t fittingEvery) {
    return "Файл был бы около " + FileSizeWords(bytes) + ", а страница собирает для браузера не больше " +
           FileSizeWords(PageMostCsvBytes) + ": файл не записан. Выберите каждый K-й выброс с K не меньше " +
           GroupedCount(fittingEvery) + " или запишите таблицу программой zarvel-calc --table.";
}

std::string RecordingCancelledSummary() {
    return "Запись расчёта отменена: исследовать нечего. Нажмите «" + std::string(CalculateCommand) +
           "», чтобы рассчитать и записать его снова.";
}

// `last` is written as plain digits and `mostRows` is grouped: 12000 and 20000 give "до 12000" and
// "20 000 строк".
std::string CopyRangeRefusal(std::int64_t last, std::int64_t mostRows) {
    return "Введите номера выбросов от 0 до " + std::to_string(last) + ", не больше " + GroupedCount(mostRows) +
           " строк.";
}

// With the count after a colon, the noun needs no agreement with it: 1, 2 and 5 all fit.
std::string CopiedRows(std::int64_t rows) { return "Скопировано строк: " + GroupedCount(rows) + "."; }

}  // namespace zarvel
