// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing the main window ends the program, however busy the study window
// is: its series stops, and an export under way leaves no file behind. So
// does quitting the application, the path a logout's or kill's signal takes.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/study_wiring.h"
#include "study/convergence_panel.h"
#include "study/table_panel.h"
#include "study/tests/study_test_helpers.h"
#include "window/form1.h"

using namespace zarvel;
using namespace zarvel::testing;

class ShutdownTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

enum class Ending { CloseMainWindow, QuitApplication };
Q_DECLARE_METATYPE(Ending)

// The panels keep their choices in QSettings: never in the user's own, and
// none left from an earlier run of the tests.
void ShutdownTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("study"));
}

void ShutdownTest::closingTheMainWindowEndsTheProgram_data() {
    QTest::addColumn<Ending>("ending");
    QTest::newRow("main window closed") << Ending::CloseMainWindow;
    // With the study window still open: no window closes before the loop ends.
    QTest::newRow("application quit") << Ending::QuitApplication;
}

void ShutdownTest::closingTheMainWindowEndsTheProgram() {
    QFETCH(Ending, ending);
    QTemporaryDir folder;
    bool seriesWasRunning = false;
    bool exportWasRunning = false;
    bool studyWasOpen = false;
    {
        // Wired as the programs wire it.
        Form1 form(EscapeSpeed);
        StudyWiring* wiring = WireStudyWindow(form);
        QAction* open = wiring->openAction();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        open->trigger();
        // Made on opening, as the main window's child.
        QVERIFY(wiring->studyWindow() != nullptr);
        StudyWindow& study = *wiring->studyWindow();
        QVERIFY(study.isVisible());
        QVERIFY(ShowAndWait(study, VeryLongRun));

        // A long export and a long series, then the main window closes.
        auto* table = study.tablePanel();
        QVERIFY(table->exportTo(folder.filePath(QStringLiteral("big.csv"))));
        study.convergencePanel()->start(ConvergencePanel::MostHalvings);
        QTimer::singleShot(0, &form, [&] {
            seriesWasRunning = study.convergencePanel()->running();
            exportWasRunning = table->exporter()->running();
            studyWasOpen = study.isVisible();
            if (ending == Ending::CloseMainWindow) {
                form.close();
            } else {
                QCoreApplication::quit();
            }
        });
        // Should the program not end, this ends the loop with another code.
        // Its timer goes with the windows: left on qApp it would end the
        // next row's loop early.
        QTimer::singleShot(20000, &form, [] { QCoreApplication::exit(3); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(seriesWasRunning);
        QVERIFY(exportWasRunning);
        QVERIFY(studyWasOpen);
    }
    // The windows are gone, their threads joined: nothing is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
}

QTEST_MAIN(ShutdownTest)
#include "shutdown_test.moc"
