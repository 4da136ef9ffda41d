// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A study as a link on the desktop: «Скопировать ссылку на расчёт» puts the
// page's file name and the fragment of what is on show (the form's inputs,
// and the study window's view, range, K and pins when it is open) on the
// clipboard, and «Открыть ссылку…» takes such a text and shows its study,
// the same text the page reads (text/study_link.h).
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>

#include "study/studied_run.h"
#include "text/study_link.h"

class QAction;

namespace zarvel {

class Form1;
class RunLoader;
class StudyWiring;

class StudyLinks : public QObject {
    Q_OBJECT

public:
    // Puts both entries into the menu «Исследование»; belongs to the main window.
    StudyLinks(Form1& window, StudyWiring& wiring);

    QAction* copyAction() const { return copyAction_; }
    QAction* openAction() const { return openAction_; }

    // The link to what is on show; the teacher's options are those of the
    // link opened last, which the desktop carries without using.
    StudyLink current() const;

    // «Скопировать ссылку на расчёт».
    void copyLink();
    // «Открыть ссылку…»: asks for the text, then opens it.
    void askForLink();

    // Shows the study of `text`: the inputs it gives in the form, calculated
    // when every box then holds a text, and where it names the study (or
    // the study window is open) its view, K and pins, and last its range.
    // What it could not read keeps its default; the one line on that, or
    // on a link made in the other program, goes into a message box, and is
    // returned (empty when there is none).
    QString openLink(const QString& text);

signals:
    // All the link opened last names is on show.
    void linkShown();

private:
    void showLine(const QString& line, bool problem);
    void pinNext();
    void finishWhenShown();

    Form1& window_;
    StudyWiring& wiring_;
    QAction* copyAction_;
    QAction* openAction_;
    RunLoader* pinLoader_;
    TeacherOptions teacher_;
    // The link being opened: its pins, recorded one after another, and whether
    // the study window's run is still to come.
    std::optional<StudyLink> opening_;
    std::size_t nextPin_ = 0;
    bool waitingForRun_ = false;
};

// Gives the main window the link's two entries, beside the study window's.
StudyLinks* WireStudyLinks(Form1& window, StudyWiring& wiring);

}  // namespace zarvel
