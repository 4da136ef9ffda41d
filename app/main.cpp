// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include <optional>

#include "app/command_line.h"
#include "app/first_expose_clock.h"
#include "app/startup.h"
#include "app/study_links.h"
#include "app/study_wiring.h"
#include "app/termination_signals.h"
#include "calc/ejection.h"
#include "qt_support/qt_text.h"
#include "text/about_words.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
    // --help, --version and refused arguments end here, with no display needed.
    const zarvel::ProgramNames program{
        QStringLiteral(ZARVEL_PROGRAM_NAME), QStringLiteral(ZARVEL_VERSION),
        zarvel::ToQString(zarvel::ProgramDescription(QString::number(double(ZARVEL_TARGET_SPEED)).toStdString()))};
    if (const std::optional<int> status = zarvel::HandleCommandLine(argc, argv, program)) {
        return *status;
    }

    QApplication app(argc, argv);
    zarvel::SetUpApplication(app, ZARVEL_PROGRAM_NAME, ZARVEL_VERSION);
    zarvel::Form1 window(ZARVEL_TARGET_SPEED);
    // The study window follows every calculation; it is made when first
    // opened, as the main window's child (app/study_wiring.h).
    // The study as a link the page reads too (app/study_links.h).
    zarvel::WireStudyLinks(window, *zarvel::WireStudyWindow(window));
    // A logout or `kill` ends the program as Ctrl+Q does: the work under way
    // stops and an export's temporary file goes.
    zarvel::EndOnTerminationSignals(window);
    window.fitToScreen();
    // For scripts/startup_benchmark.sh; nothing unless its variable is set.
    zarvel::ReportFirstExposeWhenAsked();
    window.show();
    return app.exec();
}
