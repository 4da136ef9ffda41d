// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the programs join the study window to the main window: the tests check
// the wiring the users get, not a copy of it.
#pragma once

#include <QObject>

#include <optional>

#include "calc/ejection.h"

class QAction;

namespace zarvel {

class Form1;
class StudyWindow;

// The study window as the main window sees it. It is made when it is first
// opened, not before: building its chart, table and series would cost every
// start of the program, most of which never open it. Until then the last
// calculation waits here and is handed over on opening; from then on the
// window follows every calculation itself. Belongs to the main window, and
// so does the study window once made: as the main window's child it does not
// keep the program running once the main window has closed, and its work
// stops when it goes, before the program ends.
class StudyWiring : public QObject {
    Q_OBJECT

public:
    explicit StudyWiring(Form1& window);

    // «Исследование…» (Ctrl+G) in the menu «Исследование»: opens the study
    // window; for those who trigger it without a menu.
    QAction* openAction() const { return openAction_; }

    // The study window, or null while it has never been opened.
    StudyWindow* studyWindow() const { return study_; }

    // Makes the study window on first use, then shows it or brings it to the front.
    void openStudy();

private:
    Form1& window_;
    QAction* openAction_;
    StudyWindow* study_ = nullptr;
    QMetaObject::Connection keeping_;
    // What the last Form1::calculated carried while there was no study window.
    struct Calculation {
        EjectionInput input;
        EjectionOutcome outcome;
    };
    std::optional<Calculation> last_;
};

// Gives the main window the action that opens the study window and lets the
// study window follow every calculation; the wiring is the main window's.
StudyWiring* WireStudyWindow(Form1& window);

}  // namespace zarvel
