// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/table_words.h"

#include "text/messages.h"
#include "text/plural.h"
#include "text/quoting.h"

namespace zarvel {
namespace {

// Rows after the distributive «по»: "по 1 строке", "по 2 строки", "по 5 строк".
constexpr PluralForms EachRowForms{"строке", "строки", "строк"};

}  // namespace

// The limit stands bare in the parentheses, with no noun after it, so it needs no plural form.
std::string CopyHint(std::int64_t mostRows) {
    return "Ctrl+C копирует выделенные строки (до " + GroupedCount(mostRows) +
           ") для электронной таблицы; больше — через экспорт в CSV.";
}

// The page count follows «из» without a noun, but the rows follow «по» and need EachRowForms: 1
// gives "по 1 строке", 100 000 gives "по 100 000 строк".
std::string PageTotal(std::int64_t pages, std::int64_t pageRows) {
    return "из " + GroupedCount(pages) + " (по " + GroupedCountPhrase(pageRows, EachRowForms) + ")";
}

// The two counts stand in different grammatical places, so each has its own forms: RowForms for
// what was selected, UpToRowForms after «не больше». The export button's caption is repeated here
// as a literal and has to be kept equal to ExportCommand.
std::string TooLongSelection(std::int64_t rows, std::int64_t mostRows) {
    return "В выделении " + GroupedCountPhrase(rows, RowForms, NoBreakSpace) + ": копируется не больше " +
           GroupedCountPhrase(mostRows, UpToRowForms, NoBreakSpace) + ". Для большего — «Экспорт в CSV…».";
}

// The noun stands before the colon, so one wording fits every count.
std::string CopyingStatus(std::int64_t rows) { return "Копируется строк: " + GroupedCount(rows) + "…"; }

std::string CopiedStatus(std::int64_t rows) { return "Скопировано строк: " + GroupedCount(rows) + "."; }

std::string ExportingStatus(std::string_view fileName) { return "Идёт экспорт в «" + OnOneLine(fileName) + "»…"; }

std::string ExportWrittenStatus(std::string_view fileName) {
    return "Таблица записана в «" + OnOneLine(fileName) + "».";
}

// The sentence states that no file was written; nothing here checks it, so the caller must have
// made it true first.
std::string ExportCancelledStatus(std::string_view fileName) {
    return "Экспорт отменён; файл «" + OnOneLine(fileName) + "» не записан.";
}

// `last` is itself accepted: with 977 the sentence offers 0 to 977. The opening words repeat
// GoToCaption without its colon.
std::string StateNumberRefusal(std::string_view text, std::int64_t last) {
    return "«Перейти к выбросу n»: " + Quoted(text) + " — не номер выброса; введите целое число от 0 до " +
           GroupedCount(last) + ".";
}

// The full stop is added here, so `reason` should come without one.
std::string FileNotCreated(std::string_view fileName, std::string_view reason) {
    return "Не удалось создать файл «" + OnOneLine(fileName) + "»: " + std::string(reason) + ".";
}

std::string FileNotWritten(std::string_view fileName, std::string_view reason) {
    return "Не удалось записать файл «" + OnOneLine(fileName) + "»: " + std::string(reason) + ".";
}

}  // namespace zarvel
