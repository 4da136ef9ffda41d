// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "qt_support/qt_text.h"
#include "text/menu_words.h"

namespace zarvel {

HelpWindow::HelpWindow(const QString& targetSpeed, const QString& meaning, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(ToQString(HelpWindowTitle));
    // Beside the main window, not over it: the user reads and types at once.
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QFile page(QStringLiteral(":/window/help/help.html"));
    page.open(QIODevice::ReadOnly);
    QString html = QString::fromUtf8(page.readAll());
    html.replace(QStringLiteral("@TARGET@"), targetSpeed.toHtmlEscaped());
    html.replace(QStringLiteral("@MEANING@"),
                 meaning.isEmpty() ? QString() : QStringLiteral(" — ") + meaning.toHtmlEscaped());

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setOpenLinks(false);
    browser_->setHtml(html);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(680, 640);
}

void HelpWindow::showSection(const QString& anchor) {
    show();
    raise();
    activateWindow();
    // Laid out at the window's size first, or the anchor is sought in a page
    // of the wrong height.
    ensurePolished();
    if (layout() != nullptr) {
        layout()->activate();
    }
    if (anchor.isEmpty()) {
        browser_->moveCursor(QTextCursor::Start);
        browser_->ensureCursorVisible();
    } else {
        browser_->scrollToAnchor(anchor);
    }
}

}  // namespace zarvel
