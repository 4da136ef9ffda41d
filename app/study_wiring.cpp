// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/study_wiring.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>

#include "study/study_window.h"
#include "window/form1.h"

namespace zarvel {

QAction* WireStudyWindow(Form1& window, StudyWindow& study) {
    auto* openStudy = new QAction(QStringLiteral("&Исследование…"), &window);
    openStudy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QObject::connect(openStudy, &QAction::triggered, &study, &StudyWindow::open);
    window.addStudyAction(openStudy);
    QObject::connect(&window, &Form1::calculated, &study, &StudyWindow::showCalculation);
    // One help for both windows, opened at the part on the window it is asked from.
    QObject::connect(&study, &StudyWindow::helpRequested, &window,
                     [&window] { window.showHelpAt(QStringLiteral("study")); });
    return openStudy;
}

}  // namespace zarvel
