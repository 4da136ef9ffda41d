// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/study_wiring.h"

#include <QAction>
#include <QKeySequence>

#include "qt_support/qt_text.h"
#include "study/study_window.h"
#include "text/menu_words.h"
#include "window/form1.h"

namespace zarvel {

StudyWiring::StudyWiring(Form1& window) : QObject(&window), window_(window) {
    openAction_ = new QAction(ToQString(StudyMenuItem), &window);
    openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(openAction_, &QAction::triggered, this, &StudyWiring::openStudy);
    window.addStudyAction(openAction_);
    keeping_ = connect(&window, &Form1::calculated, this,
                       [this](const EjectionInput& input, const EjectionOutcome& outcome) {
                           last_ = Calculation{input, outcome};
                       });
}

void StudyWiring::openStudy() {
    if (study_ == nullptr) {
        study_ = new StudyWindow(window_.targetSpeed(), &window_);
        disconnect(keeping_);
        // Before it shows, so that it opens on the calculation, as it would
        // have had it been there all along.
        if (last_) {
            study_->showCalculation(last_->input, last_->outcome);
            last_.reset();
        }
        connect(&window_, &Form1::calculated, study_, &StudyWindow::showCalculation);
        // One help for both windows, opened at the part on the window it is asked from.
        connect(study_, &StudyWindow::helpRequested, &window_, [this] { window_.showHelpAt(QStringLiteral("study")); });
    }
    study_->open();
}

StudyWiring* WireStudyWindow(Form1& window) { return new StudyWiring(window); }

}  // namespace zarvel
