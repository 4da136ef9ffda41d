// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window is made when it is first opened, not with the main window,
// and opens on the main window's last calculation as if it had followed them
// all; from then on it follows every calculation itself.

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <bit>
#include <cstdint>
#include <vector>

#include "app/study_wiring.h"
#include "study/study_window.h"
#include "study/tests/study_test_helpers.h"
#include "window/form1.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(std::vector<EjectionInput>)

namespace {

bool SameInput(const EjectionInput& a, const EjectionInput& b) {
    return SameBits(a.ShipMass, b.ShipMass) && SameBits(a.StartSpeed, b.StartSpeed) &&
           SameBits(a.PortionMass, b.PortionMass) && SameBits(a.GasSpeed, b.GasSpeed);
}

// What the main window sends after each press of «Выполнить  рассчет».
void Calculate(Form1& form, const EjectionInput& input) {
    emit form.calculated(input, RunEjections(input, form.targetSpeed()));
}

}  // namespace

class StudyWiringTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheLastCalculation_data();
    void opensOnTheLastCalculation();
    void followsEveryCalculationOnceOpened();
};

void StudyWiringTest::opensOnTheLastCalculation_data() {
    QTest::addColumn<std::vector<EjectionInput>>("before");
    QTest::newRow("no calculation") << std::vector<EjectionInput>{};
    QTest::newRow("one") << std::vector<EjectionInput>{Textbook};
    // Only the last one counts: the study shows no calculation before it.
    QTest::newRow("three, a fault among them")
        << std::vector<EjectionInput>{LongRun, EjectionInput{0.0f, 0.0f, 0.0f, 3000.0f}, ExactSmallRun};
    QTest::newRow("unreachable last") << std::vector<EjectionInput>{Textbook, Unreachable};
}

void StudyWiringTest::opensOnTheLastCalculation() {
    QFETCH(std::vector<EjectionInput>, before);
    Form1 form(EscapeSpeed);
    StudyWiring* wiring = WireStudyWindow(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const EjectionInput& input : before) {
        Calculate(form, input);
    }
    // Nothing of the study exists until it is asked for.
    QCOMPARE(wiring->studyWindow(), nullptr);
    QVERIFY(form.findChildren<StudyWindow*>().isEmpty());

    wiring->openAction()->trigger();
    StudyWindow* study = wiring->studyWindow();
    QVERIFY(study != nullptr);
    QCOMPARE(study->parentWidget(), &form);
    QVERIFY(study->isVisible());
    if (before.empty()) {
        QVERIFY(!study->loading());
        QVERIFY(study->run() == nullptr);
    } else {
        QSignalSpy shown(study, &StudyWindow::runShown);
        QVERIFY(study->run() != nullptr || shown.wait(20000));
        QVERIFY(study->run() != nullptr);
        QVERIFY(SameInput(study->run()->run.input(), before.back()));
        // The calculation was handed over once, not kept for another opening.
        QVERIFY(!shown.wait(200));
    }

    // Opening again brings the same window to the front.
    study->close();
    wiring->openAction()->trigger();
    QCOMPARE(wiring->studyWindow(), study);
    QCOMPARE(form.findChildren<StudyWindow*>().size(), 1);
}

void StudyWiringTest::followsEveryCalculationOnceOpened() {
    Form1 form(EscapeSpeed);
    StudyWiring* wiring = WireStudyWindow(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Calculate(form, Textbook);
    wiring->openAction()->trigger();
    StudyWindow& study = *wiring->studyWindow();
    QVERIFY(study.run() != nullptr || ShowAndWait(study, Textbook));

    for (const EjectionInput& input : {ExactSmallRun, Unreachable, LongRun}) {
        QSignalSpy shown(&study, &StudyWindow::runShown);
        Calculate(form, input);
        QVERIFY(shown.wait(20000));
        QVERIFY(SameInput(study.run()->run.input(), input));
    }
}

QTEST_MAIN(StudyWiringTest)
#include "study_wiring_test.moc"
