// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The step tab: «Шаг», «Шаг назад», the jump and the keys move within the
// run and never past its first or last ejection; playing steps by itself and
// stops at the end; the panel shows the step's own words, and the mark sits
// on the program's curve at that step in every view, in view.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cstdint>
#include <limits>
#include <optional>

#include <qcustomplot.h>

#include "calc/chart_views.h"
#include "calc/run_step.h"
#include "qt_support/qt_text.h"
#include "study/run_chart.h"
#include "study/step_page.h"
#include "study/step_panel.h"
#include "study/step_ship.h"
#include "study_test_helpers.h"
#include "text/step_words.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(zarvel::EjectionInput)

namespace {

// What the pupil does, one letter a move: f «Шаг», b «Шаг назад», F and B
// the jump's «Вперёд» and «Назад», > and < the arrow keys, e End, h Home.
void Act(StepPanel& panel, char move) {
    const auto click = [&](const char* name) {
        auto* button = panel.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY(button != nullptr);
        if (button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
    };
    switch (move) {
    case 'f':
        click("stepForward");
        break;
    case 'b':
        click("stepBack");
        break;
    case 'F':
        click("stepJumpForward");
        break;
    case 'B':
        click("stepJumpBack");
        break;
    case '>':
        QTest::keyClick(&panel, Qt::Key_Right);
        break;
    case '<':
        QTest::keyClick(&panel, Qt::Key_Left);
        break;
    case 'e':
        QTest::keyClick(&panel, Qt::Key_End);
        break;
    case 'h':
        QTest::keyClick(&panel, Qt::Key_Home);
        break;
    default:
        QFAIL("an unknown move");
    }
}

QString TextOf(const StepPanel& panel, const char* name) {
    const auto* label = panel.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("(none)");
}

bool Enabled(const StepPanel& panel, const char* name) {
    const auto* button = panel.findChild<QPushButton*>(QString::fromLatin1(name));
    return button != nullptr && button->isEnabled();
}

}  // namespace

class StepPanelTest : public QObject {
    Q_OBJECT

private slots:
    void movesWithinTheRun_data();
    void movesWithinTheRun();
    void showsTheStepsWords();
    void refusesAJumpThatIsNotACount();
    void playsAndPausesAndStopsAtTheEnd();
    void spaceAndArrowsWorkFromTheButtons();
    void aRunWithoutAnEjectionHasNoStep();
    void marksTheStepOnTheCurveInEveryView();
    void theWindowHasTheTab();
};

void StepPanelTest::movesWithinTheRun_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<QString>("jump");
    QTest::addColumn<QByteArray>("moves");
    QTest::addColumn<qint64>("number");  // from the end when negative: −1 the last

    QTest::newRow("textbook starts at 1") << Textbook << "1000" << QByteArray("") << qint64(1);
    QTest::newRow("step and step") << Textbook << "1000" << QByteArray("ff") << qint64(3);
    QTest::newRow("back at the first stays") << Textbook << "1000" << QByteArray("bb<") << qint64(1);
    QTest::newRow("forward and back") << Textbook << "1000" << QByteArray("fff>b<") << qint64(3);
    QTest::newRow("past the last stays") << Textbook << "1000" << QByteArray("eff>") << qint64(-1);
    QTest::newRow("jump of 100") << Textbook << "100" << QByteArray("FF") << qint64(201);
    QTest::newRow("jump past the end stops at the last") << Textbook << "1 000" << QByteArray("F") << qint64(-1);
    QTest::newRow("jump back past the start stops at 1") << Textbook << "500" << QByteArray("fBB") << qint64(1);
    QTest::newRow("end and home") << Textbook << "1000" << QByteArray("eh") << qint64(1);
    QTest::newRow("two-step run: the last") << ExactSmallRun << "1000" << QByteArray("fff") << qint64(2);
    QTest::newRow("30 M run: near the end") << Unreachable << "1000000" << QByteArray("e<<") << qint64(-3);
    QTest::newRow("30 M run: a jump back from the end") << Unreachable << "1e6" << QByteArray("eB") << qint64(-1000001);
}

void StepPanelTest::movesWithinTheRun() {
    QFETCH(EjectionInput, input);
    QFETCH(QString, jump);
    QFETCH(QByteArray, moves);
    QFETCH(qint64, number);
    StepPanel panel;
    const auto run = Study(input);
    panel.setRun(run);
    panel.findChild<QLineEdit*>(QStringLiteral("stepJump"))->setText(jump);
    panel.show();
    for (const char move : moves) Act(panel, move);
    const std::int64_t count = run->run.count();
    const std::int64_t expected = number < 0 ? count + 1 + number : number;
    QCOMPARE(panel.number(), expected);
    // The step shown is the recording's, bit for bit.
    QVERIFY(panel.step().has_value());
    const EjectionState after = run->run.StateAt(expected);
    const EjectionState before = run->run.StateAt(expected - 1);
    QVERIFY(SameBits(panel.step()->After.Speed, after.Speed) && SameBits(panel.step()->After.ShipMass, after.ShipMass));
    QVERIFY(SameBits(panel.step()->Before.ShipMass, before.ShipMass));
    // Nothing leads before the first or past the last.
    QCOMPARE(Enabled(panel, "stepBack"), expected > 1);
    QCOMPARE(Enabled(panel, "stepJumpBack"), expected > 1);
    QCOMPARE(Enabled(panel, "stepForward"), expected < count);
    QCOMPARE(Enabled(panel, "stepJumpForward"), expected < count);
    QCOMPARE(Enabled(panel, "stepPlay"), expected < count);
}

void StepPanelTest::showsTheStepsWords() {
    StepPanel panel;
    const auto run = Study(Textbook);
    panel.setRun(run);
    Act(panel, 'f');
    const StepTexts texts = StepWords(Textbook, *StepOfRun(run->run, 2), run->run.count());
    QCOMPARE(TextOf(panel, "stepHeading"), ToQString(texts.heading));
    QCOMPARE(TextOf(panel, "stepMassBefore"), ToQString(texts.values[0]));
    QCOMPARE(TextOf(panel, "stepGain"), ToQString(texts.values[1]));
    QCOMPARE(TextOf(panel, "stepSpeedAfter"), ToQString(texts.values[2]));
    QCOMPARE(TextOf(panel, "stepGas"), ToQString(texts.values[3]));
    QCOMPARE(TextOf(panel, "stepGainFormula"), ToQString(texts.formulas[0]));
    QCOMPARE(TextOf(panel, "stepSpeedFormula"), ToQString(texts.formulas[1]));
    QCOMPARE(TextOf(panel, "stepMassFormula"), ToQString(texts.formulas[2]));
    // A screen reader hears the whole step.
    QCOMPARE(panel.accessibleDescription(), ToQString(texts.announcement));
    // The heading in plain words: the second of 977.
    QCOMPARE(TextOf(panel, "stepHeading"), QStringLiteral("Выброс 2 из 977"));
}

void StepPanelTest::refusesAJumpThatIsNotACount() {
    StepPanel panel;
    panel.setRun(Study(Textbook));
    panel.show();
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("stepJump"));
    const auto* refusal = panel.findChild<QLabel*>(QStringLiteral("stepJumpRefusal"));
    field->setText(QStringLiteral("десять"));
    Act(panel, 'F');
    QCOMPARE(panel.number(), std::int64_t{1});
    QVERIFY(refusal->isVisible());
    QVERIFY(refusal->text().contains(QStringLiteral("«Прыжок»")));
    QVERIFY(refusal->text().contains(QStringLiteral("«десять»")));
    // What was typed stays, for the pupil to correct.
    QCOMPARE(field->text(), QStringLiteral("десять"));
    // Enter in the field jumps forward; a count clears the message.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("10"));
    QVERIFY(!refusal->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(panel.number(), std::int64_t{11});
}

void StepPanelTest::playsAndPausesAndStopsAtTheEnd() {
    StepPanel panel;
    const auto run = Study(Textbook);
    panel.setRun(run);
    panel.show();
    panel.setPlaySpeed(100);
    auto* play = panel.findChild<QPushButton*>(QStringLiteral("stepPlay"));
    QCOMPARE(play->text(), ToQString(PlayCommand));
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(panel.playing());
    QCOMPARE(play->text(), ToQString(PauseCommand));
    QTRY_VERIFY(panel.number() >= 5);
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(!panel.playing());
    QCOMPARE(play->text(), ToQString(PlayCommand));
    const std::int64_t paused = panel.number();
    QTest::qWait(100);
    QCOMPARE(panel.number(), paused);
    // Near the end it plays to the last ejection and pauses there.
    panel.goTo(run->run.count() - 3);
    panel.togglePlay();
    QTRY_VERIFY(!panel.playing());
    QCOMPARE(panel.number(), run->run.count());
    QVERIFY(!play->isEnabled());
    // The speeds on offer, in steps a second.
    const auto* speed = panel.findChild<QComboBox*>(QStringLiteral("stepSpeed"));
    QCOMPARE(speed->count(), static_cast<int>(PlaySpeeds.size()));
    QCOMPARE(speed->itemText(0), ToQString(PlaySpeedWords(1)));
    // A hidden panel does not go on stepping.
    panel.goTo(1);
    panel.togglePlay();
    panel.hide();
    QVERIFY(!panel.playing());
}

void StepPanelTest::spaceAndArrowsWorkFromTheButtons() {
    StepPanel panel;
    panel.setRun(Study(Textbook));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* back = panel.findChild<QPushButton*>(QStringLiteral("stepBack"));
    auto* forward = panel.findChild<QPushButton*>(QStringLiteral("stepForward"));
    forward->setFocus();
    // The space bar presses the focused button; the arrows step wherever the focus is in the panel.
    QTest::keyClick(forward, Qt::Key_Space);
    QCOMPARE(panel.number(), std::int64_t{2});
    QTest::keyClick(forward, Qt::Key_Right);
    QCOMPARE(panel.number(), std::int64_t{3});
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Left);
    QCOMPARE(panel.number(), std::int64_t{2});
    // On the panel itself the space bar starts and pauses.
    panel.setFocus();
    QTest::keyClick(&panel, Qt::Key_Space);
    QVERIFY(panel.playing());
    QTest::keyClick(&panel, Qt::Key_Space);
    QVERIFY(!panel.playing());
    // The arrows in the jump field move its caret, not the step.
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("stepJump"));
    field->setFocus();
    const std::int64_t before = panel.number();
    QTest::keyClick(field, Qt::Key_Left);
    QCOMPARE(panel.number(), before);
}

void StepPanelTest::aRunWithoutAnEjectionHasNoStep() {
    StepPanel panel;
    QCOMPARE(TextOf(panel, "stepHeading"), ToQString(NoRunForSteps));
    panel.setRun(Study(EjectionInput{1000.0f, 12000.0f, 1.0f, 3000.0f}));
    panel.show();
    QCOMPARE(panel.number(), std::int64_t{0});
    QVERIFY(!panel.step().has_value());
    QCOMPARE(TextOf(panel, "stepHeading"), ToQString(NoEjectionSteps));
    QCOMPARE(TextOf(panel, "stepGain"), QStringLiteral("—"));
    for (const char* name : {"stepBack", "stepForward", "stepPlay", "stepJumpBack", "stepJumpForward"}) {
        QVERIFY2(!Enabled(panel, name), name);
    }
    QTest::keyClick(&panel, Qt::Key_Right);
    QTest::keyClick(&panel, Qt::Key_Space);
    QCOMPARE(panel.number(), std::int64_t{0});
    QVERIFY(!panel.playing());
    QVERIFY(panel.ship()->progress() < 0.0);
}

void StepPanelTest::marksTheStepOnTheCurveInEveryView() {
    StepPage page;
    page.resize(1000, 700);
    const auto run = Study(LongRun);
    page.setRun(run);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* view = page.chart()->findChild<QComboBox*>(QStringLiteral("stepChartView"));
    page.panel()->findChild<QLineEdit*>(QStringLiteral("stepJump"))->setText(QStringLiteral("30000"));
    page.panel()->jumpForward();
    QCOMPARE(page.panel()->number(), std::int64_t{30001});
    const EjectionState state = run->run.StateAt(30001);
    for (int i = 0; i < view->count(); ++i) {
        view->setCurrentIndex(i);
        const ChartViewRow& row = ChartViewRowOf(page.chart()->view());
        const auto key = row.key(LongRun, state);
        const auto value = row.value(LongRun, state);
        QVERIFY(key && value);
        QCOMPARE(page.marker()->dataCount(), 1);
        QCOMPARE(page.marker()->data()->at(0)->key, *key);
        QCOMPARE(page.marker()->data()->at(0)->value, *value);
        QVERIFY(page.cursor()->visible());
        QCOMPARE(page.cursor()->point1->key(), *key);
    }
    // Zoomed in on the start, a step out of view brings the chart to it.
    view->setCurrentIndex(0);
    page.chart()->plot()->xAxis->setRange(0.0, 100.0);
    page.panel()->goTo(40000);
    QVERIFY(page.chart()->plot()->xAxis->range().contains(40000.0));
    QCOMPARE(page.chart()->plot()->xAxis->range().size(), 100.0);
    // Out of the legend.
    QVERIFY(page.chart()->plot()->legend->itemWithPlottable(page.marker()) == nullptr);
}

void StepPanelTest::theWindowHasTheTab() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    int stepTab = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == ToQString(StepTab)) stepTab = i;
    }
    QVERIFY(stepTab >= 0);
    tabs->setCurrentIndex(stepTab);
    QCOMPARE(window.stepPage()->panel()->number(), std::int64_t{1});
    // Tab reaches the step tab's controls after the convergence's, before Close.
    QList<QWidget*> chain;
    for (QWidget* focus = tabs; !chain.contains(focus); focus = focus->nextInFocusChain()) chain << focus;
    const auto at = [&](const char* name) {
        return chain.indexOf(window.findChild<QWidget*>(QString::fromLatin1(name)));
    };
    QVERIFY(at("stepBack") > at("convergenceHalvings"));
    QVERIFY(at("stepForward") > at("stepBack"));
    QVERIFY(at("stepJump") > at("stepForward"));
    QVERIFY(at("studyClose") > at("stepJump"));
    // Save and print take the step tab's chart.
    QCOMPARE(window.shownChartOutput(), window.stepPage()->chart()->output());
    // Leaving the tab pauses.
    window.stepPage()->panel()->togglePlay();
    QVERIFY(window.stepPage()->panel()->playing());
    tabs->setCurrentIndex(0);
    QVERIFY(!window.stepPage()->panel()->playing());
}

QTEST_MAIN(StepPanelTest)
#include "step_panel_test.moc"
