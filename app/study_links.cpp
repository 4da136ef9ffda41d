// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/study_links.h"

#include <qcustomplot.h>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <string>

#include "app/study_wiring.h"
#include "qt_support/qt_text.h"
#include "study/convergence_panel.h"
#include "study/pinned_runs_panel.h"
#include "study/run_chart.h"
#include "study/run_loader.h"
#include "study/study_window.h"
#include "text/link_words.h"
#include "window/form1.h"

namespace zarvel {
namespace {

// The dialog's width in the font's average characters: a link's are wider
// (capitals, «&», «=»), and this shows some 90 of them.
constexpr int LinkFieldChars = 130;

// Whether a link says anything of the study window: then it opens.
bool NamesStudy(const StudyLink& link) {
    // Compared with a default link, so that the defaults stand in one place. A link of inputs
    // alone differs in nothing here and leaves the study closed.
    const StudyLink defaults;
    return link.view != defaults.view || link.range || link.halvings != defaults.halvings || !link.pins.empty();
}

}  // namespace

StudyLinks::StudyLinks(Form1& window, StudyWiring& wiring)
    : QObject(&window), window_(window), wiring_(wiring), pinLoader_(new RunLoader(this)) {
    copyAction_ = new QAction(ToQString(CopyLinkMenuItem), &window);
    copyAction_->setObjectName(QStringLiteral("copyLinkAction"));
    openAction_ = new QAction(ToQString(OpenLinkMenuItem), &window);
    openAction_->setObjectName(QStringLiteral("openLinkAction"));
    connect(copyAction_, &QAction::triggered, this, &StudyLinks::copyLink);
    connect(openAction_, &QAction::triggered, this, &StudyLinks::askForLink);
    window.addStudyAction(copyAction_);
    window.addStudyAction(openAction_);
    // Pins are loaded one after another: each loaded run is pinned, then pinNext() asks for the
    // next. With no link being opened the run is dropped.
    connect(pinLoader_, &RunLoader::loaded, this, [this](const StudiedRunPointer& run) {
        if (StudyWindow* study = wiring_.studyWindow(); study && opening_) {
            study->pinnedRunsPanel()->pin(run);
        }
        pinNext();
    });
}

// The inputs go in as the boxes hold them, calculated or not. With the study unmade or hidden, its
// part keeps the defaults, so that opening the link does not bring up a study window by itself.
StudyLink StudyLinks::current() const {
    StudyLink link;
    const auto texts = window_.inputTexts();
    for (std::size_t box = 0; box < link.inputs.size(); ++box) {
        link.inputs[box] = texts[box].toStdString();
    }
    // Not read from the form: it is what the last opened link carried.
    link.teacher = teacher_;
    const StudyWindow* study = wiring_.studyWindow();
    if (study == nullptr || !study->isVisible()) {
        return link;
    }
    link.view = study->chart()->view();
    if (const auto range = study->chart()->shownRange()) {
        link.range = LinkedRange{range->first, range->second};
    }
    link.halvings = study->convergencePanel()->halvingsBox()->value();
    for (const auto& pin : study->pinnedRunsPanel()->pins().pins()) {
        link.pins.push_back(pin.key.input);
    }
    return link;
}

void StudyLinks::copyLink() {
    QGuiApplication::clipboard()->setText(ToQString(WriteStudyLink(current(), window_.targetSpeed())));
}

void StudyLinks::askForLink() {
    QInputDialog dialog(&window_);
    dialog.setWindowTitle(ToQString(OpenLinkTitle));
    dialog.setLabelText(ToQString(OpenLinkPrompt));
    dialog.setTextEchoMode(QLineEdit::Normal);
    // Wide enough for a link with its four inputs, view and K to show whole,
    // so that what was pasted can be read before it is opened; never wider
    // than the screen.
    const int wanted = dialog.fontMetrics().averageCharWidth() * LinkFieldChars;
    const int room = window_.screen()->availableGeometry().width() * 9 / 10;
    // The size hint is the lower bound. At 8 pixels a character the wish is 130 × 8 = 1040: a
    // screen 1920 wide has room for 1728 and grants it, one 1024 wide cuts it to 921.
    dialog.resize(std::max(dialog.sizeHint().width(), std::min(wanted, room)), dialog.sizeHint().height());
    if (dialog.exec() == QDialog::Accepted) {
        openLink(dialog.textValue());
    }
}

// Fills the boxes, sets up the study, calculates, then pins; the axis range waits for
// finishWhenShown(). Whatever could be read is applied even when the reading has a problem.
// Returns the message shown, empty when there is none.
QString StudyLinks::openLink(const QString& text) {
    // A text past the longest link is refused whole: one character past it is
    // enough to tell, and no copy of a pasted book is made.
    const auto most = static_cast<qsizetype>(MostLinkBytes);
    const LinkReading reading = ReadStudyLink(text.left(most + 1).toStdString(), window_.targetSpeed());
    const StudyLink& link = reading.study;
    teacher_ = link.teacher;

    std::array<QString, FormInputCount> texts;
    std::transform(link.inputs.begin(), link.inputs.end(), texts.begin(),
                   [](const std::string& input) { return ToQString(input); });
    window_.setInputTexts(texts);
    const auto boxes = window_.inputTexts();
    // Needs at least one input from the link and no box left empty; the boxes are read back from
    // the form for this.
    const bool calculates = std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); }) &&
                            std::none_of(boxes.begin(), boxes.end(), [](const QString& t) { return t.isEmpty(); });

    StudyWindow* study = wiring_.studyWindow();
    // An earlier link may still be loading its pins: it is dropped first, so that none of them
    // lands among this link's.
    opening_.reset();
    pinLoader_->cancel();
    // A study already on screen is set too, even by a link that does not name it: its view and
    // halvings go to the defaults and its pins are cleared.
    if (NamesStudy(link) || (study != nullptr && study->isVisible())) {
        wiring_.openStudy();
        // Asked for again, as there may have been no study window before openStudy().
        study = wiring_.studyWindow();
        study->chart()->setView(link.view);
        study->convergencePanel()->halvingsBox()->setValue(link.halvings);
        study->pinnedRunsPanel()->unpinAll();
        opening_ = link;
        nextPin_ = 0;
        waitingForRun_ = false;
    }
    if (calculates) {
        bool calculated = false;
        // Tells whether the inputs were accepted. Without a calculation no run will be shown, and
        // waiting for one would hold back the range and linkShown() for good. The slot writes to a
        // local variable, so it is disconnected as soon as the call returns.
        const auto heard = connect(&window_, &Form1::calculated, this, [&calculated] { calculated = true; });
        window_.calculateInputs();
        disconnect(heard);
        waitingForRun_ = opening_ && calculated;
        if (waitingForRun_) {
            connect(
                study, &StudyWindow::runShown, this,
                [this] {
                    waitingForRun_ = false;
                    finishWhenShown();
                },
                Qt::SingleShotConnection);
        }
    }
    if (opening_) {
        // With no pins this goes straight on to finishWhenShown(), which still waits for the run
        // if one was calculated.
        pinNext();
    } else {
        emit linkShown();
    }

    QStringList lines;
    if (reading.problem) {
        lines << ToQString(DescribeLinkProblem(*reading.problem));
    }
    if (reading.otherProgram) {
        lines << ToQString(LinkFromOtherProgram(*reading.otherProgram, window_.targetSpeed()));
    }
    QString line = lines.join(QLatin1Char(' '));
    if (!line.isEmpty()) {
        showLine(line, reading.problem.has_value());
    }
    return line;
}

void StudyLinks::showLine(const QString& line, bool problem) {
    // Not modal to the program: the study opens behind it as it would without.
    auto* box = new QMessageBox(problem ? QMessageBox::Warning : QMessageBox::Information, ToQString(LinkMessageTitle),
                                line, QMessageBox::Ok, &window_);
    box->setObjectName(QStringLiteral("linkMessage"));
    // open() returns at once and nothing here keeps the box, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void StudyLinks::pinNext() {
    if (!opening_) {
        return;
    }
    if (nextPin_ < opening_->pins.size()) {
        // The index moves on before the load starts. With two pins it is 1 while the first loads
        // and 2 while the second does; the call after that finds none left and finishes.
        pinLoader_->load(opening_->pins[nextPin_++], window_.targetSpeed());
        return;
    }
    finishWhenShown();
}

void StudyLinks::finishWhenShown() {
    // Reached both from the shown run and from the last pin, in either order; the later one gets
    // through. The loader is asked as well because nextPin_ already equals the number of pins
    // while the last is loading.
    if (!opening_ || waitingForRun_ || nextPin_ < opening_->pins.size() || pinLoader_->loading()) {
        return;
    }
    // Last, once the run and the pins are drawn: each of them shows the whole run again.
    if (opening_->range) {
        if (StudyWindow* study = wiring_.studyWindow()) {
            study->chart()->plot()->xAxis->setRange(opening_->range->lo, opening_->range->hi);
        }
    }
    // Emptied before the signal, so that a further call returns at the check above and linkShown()
    // comes once for a link.
    opening_.reset();
    emit linkShown();
}

// The window is the parent and owns the result; the caller need not keep or delete it.
StudyLinks* WireStudyLinks(Form1& window, StudyWiring& wiring) { return new StudyLinks(window, wiring); }

}  // namespace zarvel
