// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/qt_words.h"

#include <array>

namespace zarvel {
namespace {

constexpr std::array Words{
    // The file dialog's column of types.
    QtWord{"QAbstractFileIconProvider", "Folder", true, "Папка"},
    QtWord{"QAbstractFileIconProvider", "File Folder", true, "Папка"},
    QtWord{"QAbstractFileIconProvider", "File", true, "Файл"},
    QtWord{"QAbstractFileIconProvider", "%1 File", true, "Файл %1"},
    QtWord{"QAbstractFileIconProvider", "Drive", true, "Диск"},
    QtWord{"QAbstractFileIconProvider", "Shortcut", true, "Ярлык"},
    QtWord{"QAbstractFileIconProvider", "Alias", true, "Псевдоним"},
    QtWord{"QAbstractFileIconProvider", "Unknown", true, "Неизвестно"},
    // Menus name Ctrl+Return as the help and the key's label do.
    QtWord{"QShortcut", "Return", true, "Enter"},
    // The body of «О Qt»: %1 is the year of the copyright, %2 the licences'
    // page and %3 Qt's site. Matched by its beginning, which has stayed the
    // same while the rest of the text changed between Qt's versions.
    QtWord{"QMessageBox", "<p>Qt is a C++ toolkit for cross-platform application development.</p>", false,
           "<p>Qt — набор библиотек C++ для программ, которые работают на разных платформах.</p>"
           "<p>Программа на Qt собирается из одного исходного кода для всех основных настольных "
           "операционных систем, а также для встраиваемого Linux и других встраиваемых и мобильных систем.</p>"
           "<p>Qt распространяется на нескольких условиях лицензирования, рассчитанных на разных пользователей.</p>"
           "<p>Коммерческая лицензия Qt подходит для разработки закрытых и коммерческих программ, исходный код "
           "которых не передаётся третьим лицам, или когда условия GNU (L)GPL выполнить нельзя.</p>"
           "<p>Лицензия GNU (L)GPL подходит для разработки программ на Qt, если вы можете выполнить "
           "условия этой лицензии.</p>"
           "<p>Обзор лицензий Qt: <a href=\"http://%2/\">%2</a>.</p>"
           "<p>© %1 The Qt Company Ltd и другие участники.</p>"
           "<p>Qt и логотип Qt — товарные знаки The Qt Company Ltd.</p>"
           "<p>Qt — продукт The Qt Company Ltd, который разрабатывается как проект с открытым исходным кодом. "
           "Подробнее: <a href=\"http://%3/\">%3</a>.</p>"},
};

}  // namespace

std::span<const QtWord> QtWords() { return Words; }

std::string_view QtWordFor(std::string_view context, std::string_view source) {
    for (const QtWord& word : Words) {
        if (word.context == context && (word.wholeText ? source == word.source : source.starts_with(word.source))) {
            return word.russian;
        }
    }
    return {};
}

}  // namespace zarvel
