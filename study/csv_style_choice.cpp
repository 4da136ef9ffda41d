// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/csv_style_choice.h"

#include <QLocale>
#include <QSettings>
#include <QString>

namespace zarvel {
namespace {

// Stores the chosen CSV style in the application's settings as one of two words, and turns that
// word back into a style when it is read. Without a recognised word the style follows the decimal
// mark of the default locale.
const QString StyleKey = QStringLiteral("study/csvStyle");
const QString SemicolonValue = QStringLiteral("semicolon");
const QString CommaValue = QStringLiteral("comma");

}  // namespace

CsvStyle RememberedCsvStyle() {
    const auto remembered = QSettings().value(StyleKey).toString();
    // Only the two known words count; a missing or foreign value falls through to the locale.
    if (remembered == SemicolonValue || remembered == CommaValue) {
        return remembered == SemicolonValue ? CsvSemicolon : CsvComma;
    }
    return CsvStyleForDecimalMark(QLocale().decimalPoint().toStdString());
}

void RememberCsvStyle(CsvStyle style) {
    // Only the separator is compared: a style with any separator but the semicolon's is stored as
    // comma.
    QSettings().setValue(StyleKey, style.separator == CsvSemicolon.separator ? SemicolonValue : CommaValue);
}

}  // namespace zarvel
