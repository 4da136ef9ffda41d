// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt_support/error_report.h"

#include <QMessageBox>
#include <QWidget>

namespace zarvel {

void ShowErrorReport(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zarvel"), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Give the keyboard back to the window the message was about, so that
    // the focus the caller sets next is where the user types.
    if (parent != nullptr) {
        parent->window()->activateWindow();
    }
}

}  // namespace zarvel
