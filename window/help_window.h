// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help page: what the model does, how it counts and what each message
// means, in Russian, beside the main window.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace zarvel {

class HelpWindow : public QDialog {
    Q_OBJECT

public:
    // `targetSpeed` is the program's target in m/s as the window writes it,
    // `meaning` what that speed is (may be empty).
    HelpWindow(const QString& targetSpeed, const QString& meaning, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

    // Shows the page with the part named `anchor` (an <a name> of the page)
    // at its top; the whole page from its top for an empty name.
    void showSection(const QString& anchor);

private:
    QTextBrowser* browser_;
};

}  // namespace zarvel
