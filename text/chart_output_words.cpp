// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/chart_output_words.h"

namespace zarvel {

// The name goes between the quotes exactly as it arrives, so any shortening or escaping has to
// happen in the caller.
std::string ChartUnknownEndingMessage(std::string_view fileName) {
    return "График не сохранён: имя файла «" + std::string(fileName) +
           "» должно оканчиваться на .pdf (документ PDF) или .png (рисунок PNG).";
}

std::string ChartNotWrittenMessage(std::string_view fileName) {
    return "Не удалось записать файл «" + std::string(fileName) + "».";
}

std::string ChartNotPrintedMessage(std::string_view printerName) {
    // With no printer name the other sentence would end in empty quotes, so this case gets wording
    // that needs no name.
    if (printerName.empty()) {
        return "Не удалось напечатать график: принтер не принял страницу.";
    }
    return "Не удалось напечатать график на принтере «" + std::string(printerName) + "».";
}

}  // namespace zarvel
