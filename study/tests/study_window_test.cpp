// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window as a user meets it: before any calculation, following each
// new one, a faulted and an unreachable run, the series arriving row by row
// from other threads, the keyboard and the names a screen reader reads.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <cmath>

#include <qcustomplot.h>

#include "calc/chart_views.h"
#include "qt_support/qt_text.h"
#include "study/convergence_panel.h"
#include "study/run_chart.h"
#include "study/table_panel.h"
#include "study_test_helpers.h"
#include "text/chart_view_words.h"
#include "text/comparison_words.h"
#include "text/messages.h"
#include "text/study_summary.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(zarvel::EjectionInput)

namespace {

QString Summary(StudyWindow& window) { return window.findChild<QLabel*>(QStringLiteral("studySummary"))->text(); }

// The last key the chart shows; NaN while it shows nothing.
double LastKey(StudyWindow& window) {
    const auto& keys = window.chart()->shownData().program.keys;
    return keys.isEmpty() ? std::nan("") : keys.back();
}

}  // namespace

class StudyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saysWhatToDoBeforeAnyCalculation();
    void showsTheCalculation();
    void showsEachValueUnderItsCaption_data();
    void showsEachValueUnderItsCaption();
    void explainsAStoppedRun_data();
    void explainsAStoppedRun();
    void showsOnlyWhatApplies_data();
    void showsOnlyWhatApplies();
    void followsEachNewCalculation();
    void newCalculationClearsTheTablesReport();
    void recordsWhatCameWhileClosed();
    void seriesRowsArriveThroughQueuedSignals();
    void zoomRedrawsFromTheVisibleRange();
    void aRunOfOneStateSpansOneEjection_data();
    void aRunOfOneStateSpansOneEjection();
    void eachChoiceShowsItsView_data();
    void eachChoiceShowsItsView();
    void savesTheChart();
    void escapeClosesAndStopsTheSeries();
    void everyControlHasANameAndATabStop();
    void titleShowsAsWritten();
    void summaryHasNoCaretAndCopies();
};

// The panels keep their choices in QSettings: never in the user's own, and
// none left from an earlier run of the tests.
void StudyWindowTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("study"));
}

void StudyWindowTest::saysWhatToDoBeforeAnyCalculation() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(Summary(window).contains(QStringLiteral("Расчёта ещё нет")));
    QVERIFY(Summary(window).contains(QStringLiteral("«Выполнить  рассчет»")));
    QVERIFY(!window.run());
    QCOMPARE(window.tablePanel()->model()->rowCount(), 0);
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("convergenceStart"))->isEnabled());
}

void StudyWindowTest::showsTheCalculation() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QVERIFY(Summary(window).contains(QStringLiteral("977 выбросов")));
    QCOMPARE(window.tablePanel()->model()->rowCount(), 978);
    const auto& comparison = window.run()->comparison;
    QVERIFY(comparison.Gap.Value);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("gapExplanation"))->text(),
             QString::fromStdString(ExplainGap(Textbook, EscapeSpeed, window.run()->run.outcome(), comparison)));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("programValue"))
                ->text()
                .startsWith(QStringLiteral("11\u202F253.537")));
    // The chart's final mark sits on the last state.
    auto* plot = window.chart()->plot();
    QCOMPARE(plot->graph(2)->data()->size(), 1);
    QCOMPARE(plot->graph(2)->data()->at(0)->key, 977.0);
    QCOMPARE(plot->graph(2)->data()->at(0)->value, static_cast<double>(11253.537f));
}

void StudyWindowTest::showsEachValueUnderItsCaption_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::newRow("977 ejections") << Textbook;
    // The count's word follows its last digit: «после 21 выброса».
    QTest::newRow("21 ejections") << EjectionInput{1000.0f, 11138.0f, 1.0f, 3000.0f};
    QTest::newRow("division by zero") << ExactSmallRun;
}

void StudyWindowTest::showsEachValueUnderItsCaption() {
    QFETCH(EjectionInput, input);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, input));
    const auto& run = window.run()->run;
    QCOMPARE(Summary(window), ToQString(StudySummary(input, EscapeSpeed, run.outcome())));
    const auto values = ComparisonPanelValues(input, EscapeSpeed, run.outcome(), window.run()->comparison);
    const char* const names[] = {"programValue",           "exactValue",
                                 "exactCountValue",        "continuousValue",
                                 "continuousTargetValue",  "gapValue",
                                 "shortfallEstimateValue", "shortfallMeasuredValue",
                                 "afterThrowValue",        "betweenRulesValue",
                                 "gapExplanation"};
    for (int row = 0; row < ComparisonRowCount; ++row) {
        auto* value = window.findChild<QLabel*>(QString::fromLatin1(names[row]));
        QCOMPARE(value->text(), ToQString(values[static_cast<std::size_t>(row)]));
        QCOMPARE(value->accessibleName(), ToQString(ComparisonCaptions[static_cast<std::size_t>(row)]));
    }
}

void StudyWindowTest::showsOnlyWhatApplies_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<QStringList>("shown");
    const QStringList program{QStringLiteral("programValue")};
    const QStringList exact{QStringLiteral("exactValue"), QStringLiteral("exactCountValue")};
    const QStringList continuous{QStringLiteral("continuousValue"), QStringLiteral("continuousTargetValue"),
                                 QStringLiteral("gapValue")};
    const QStringList explanation{QStringLiteral("gapExplanation")};
    QTest::newRow("every value") << Textbook << program + exact + continuous + explanation;
    // The ship all gone into gas: no continuous values beside a zero mass.
    QTest::newRow("zero final mass") << ExactSmallRun << program + exact + explanation;
    // No ship: the first ejection faults, its reason said once.
    QTest::newRow("fault at once") << EjectionInput{0.0f, 0.0f, 1.0f, 3000.0f} << program + explanation;
}

void StudyWindowTest::showsOnlyWhatApplies() {
    QFETCH(EjectionInput, input);
    QFETCH(QStringList, shown);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, input));
    const auto* panel = window.findChild<QWidget*>(QStringLiteral("comparisonPanel"));
    for (const char* name : {"programValue", "exactValue", "exactCountValue", "continuousValue",
                             "continuousTargetValue", "gapValue", "gapExplanation"}) {
        const QString objectName = QString::fromLatin1(name);
        auto* value = window.findChild<QLabel*>(objectName);
        QCOMPARE(value->isHidden(), !shown.contains(objectName));
        // Its caption goes with it.
        for (auto* caption : panel->findChildren<QLabel*>()) {
            if (caption->buddy() == value) QCOMPARE(caption->isHidden(), value->isHidden());
        }
    }
    // A later run that applies in full shows every row again.
    QVERIFY(ShowAndWait(window, Textbook));
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("gapValue"))->isHidden());
}

void StudyWindowTest::explainsAStoppedRun_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::newRow("division by zero") << ExactSmallRun;
    QTest::newRow("unreachable, 30 million ejections") << Unreachable;
}

void StudyWindowTest::explainsAStoppedRun() {
    QFETCH(EjectionInput, input);
    const auto outcome = RunEjections(input, EscapeSpeed);
    QVERIFY(outcome.fault);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, input, outcome));
    // The same explanation as the main window's message, and the steps up to the stop.
    QVERIFY(Summary(window).endsWith(QString::fromStdString(DescribeFault(input, outcome, EscapeSpeed))));
    QCOMPARE(window.run()->run.count(), outcome.state.EjectionCount);
    auto* panel = window.tablePanel();
    QVERIFY(panel->goToState(outcome.state.EjectionCount));
    const auto last = panel->model()->rowAt(outcome.state.EjectionCount);
    QVERIFY(SameBits(last.state.Speed, outcome.state.Speed));
    QVERIFY(SameBits(last.state.ShipMass, outcome.state.ShipMass));
    QTRY_VERIFY(!window.chart()->shownData().program.keys.isEmpty());
}

void StudyWindowTest::followsEachNewCalculation() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, LongRun));
    auto* series = window.convergencePanel();
    series->start(ConvergencePanel::MostHalvings);
    QVERIFY(series->running());
    QSignalSpy seriesFinished(series, &ConvergencePanel::finished);

    QVERIFY(ShowAndWait(window, Textbook));
    QCOMPARE(seriesFinished.size(), 1);
    QCOMPARE(seriesFinished.at(0).at(0).toBool(), false);
    QVERIFY(!series->running());
    QCOMPARE(series->table()->rowCount(), 0);
    QCOMPARE(window.run()->run.count(), 977);
    QCOMPARE(window.tablePanel()->model()->rowCount(), 978);
    QTRY_VERIFY(LastKey(window) == 977.0);

    // Two calculations in quick succession: only the newer one is shown.
    QSignalSpy shown(&window, &StudyWindow::runShown);
    window.showCalculation(VeryLongRun, RunEjections(VeryLongRun, EscapeSpeed));
    window.showCalculation(ExactSmallRun, RunEjections(ExactSmallRun, EscapeSpeed));
    QVERIFY(shown.wait(20000));
    QTest::qWait(300);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(window.run()->run.count(), 2);
}

void StudyWindowTest::newCalculationClearsTheTablesReport() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, ExactSmallRun));
    auto* panel = window.tablePanel();
    auto* status = panel->findChild<QLabel*>(QStringLiteral("tableStatus"));
    const auto hint = status->text();
    panel->view()->selectAll();
    QSignalSpy copied(panel, &TablePanel::copied);
    QVERIFY(panel->copySelection());
    QVERIFY(copied.wait(10000));
    QVERIFY(status->text() != hint);  // «Скопировано строк: 3.»

    // Gone as the calculation arrives, before its recording is shown.
    window.showCalculation(Textbook, RunEjections(Textbook, EscapeSpeed));
    QCOMPARE(status->text(), hint);
    QVERIFY(ShowAndWait(window, Textbook));
    QCOMPARE(status->text(), hint);
    QCOMPARE(panel->findChild<QProgressBar*>(QStringLiteral("csvProgress"))->value(), 0);
}

void StudyWindowTest::recordsWhatCameWhileClosed() {
    StudyWindow window(EscapeSpeed);
    window.showCalculation(Textbook, RunEjections(Textbook, EscapeSpeed));
    QTest::qWait(100);
    QVERIFY(!window.run());  // nothing is recorded for a closed window
    QSignalSpy shown(&window, &StudyWindow::runShown);
    window.open();
    QVERIFY(shown.wait(10000));
    QCOMPARE(window.run()->run.count(), 977);
}

void StudyWindowTest::seriesRowsArriveThroughQueuedSignals() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* series = window.convergencePanel();
    QList<int> shownRows;
    connect(series, &ConvergencePanel::rowShown, this, [&](int k) {
        QCOMPARE(QThread::currentThread(), qApp->thread());
        // The table fills row by row: this row's texts are in it when it is announced.
        QVERIFY(!series->table()->item(k, 4)->text().isEmpty());
        shownRows << k;
    });
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(6);
    // The rows are computed off the GUI thread: none is in before it comes back to its events.
    QCOMPARE(series->rowsDone(), 0);
    QVERIFY(series->running());
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(shownRows.size(), 7);
    std::sort(shownRows.begin(), shownRows.end());
    QCOMPARE(shownRows, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(series->findChild<QProgressBar*>()->value(), 7);
    QCOMPARE(series->table()->item(0, 3)->text(), QStringLiteral("977"));
    QCOMPARE(series->table()->item(0, 2)->text(), QStringLiteral("цель достигнута"));
    QCOMPARE(series->findChild<QLabel*>(QStringLiteral("convergenceStatus"))->text(),
             QStringLiteral("Ряд рассчитан: 7 строк."));
    // The gap shrinks about in half with each halving of the portion.
    QCOMPARE(series->plot()->graph(0)->data()->size(), 7);
    const auto gap = [&](int k) { return series->table()->item(k, 7)->text().toDouble(); };
    for (int k = 1; k <= 4; ++k) {
        QVERIFY2(gap(k) > gap(k - 1) * 0.3 && gap(k) < gap(k - 1) * 0.7, qPrintable(QString::number(k)));
    }
}

void StudyWindowTest::aRunOfOneStateSpansOneEjection_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::newRow("fault at once") << EjectionInput{0.0f, 0.0f, 1.0f, 3000.0f};
    QTest::newRow("start above the target") << EjectionInput{1000.0f, 12000.0f, 1.0f, 3000.0f};
}

// A run with no length still gets an ejection axis from 0, not one around
// its only state that reads negative ejection numbers.
void StudyWindowTest::aRunOfOneStateSpansOneEjection() {
    QFETCH(EjectionInput, input);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, input));
    QCOMPARE(window.run()->run.count(), 0);
    QCOMPARE(window.chart()->plot()->xAxis->range(), QCPRange(0.0, 1.0));
}

void StudyWindowTest::zoomRedrawsFromTheVisibleRange() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, LongRun));
    auto* chart = window.chart();
    QTRY_VERIFY(!chart->shownData().columns.empty());
    chart->plot()->xAxis->setRange(1000.0, 1100.0);
    // A hundred ejections are drawn one by one, each step at its own number.
    QTRY_VERIFY(chart->shownData().columns.empty() && !chart->shownData().program.keys.isEmpty());
    QCOMPARE(chart->shownData().program.keys.front(), 1000.0);
    QCOMPARE(chart->shownData().program.keys.back(), 1100.0);
    // A pan past the end stops at the last state.
    chart->plot()->xAxis->setRange(48800.0, 48900.0);
    QTRY_COMPARE(chart->plot()->xAxis->range().upper, 48805.0);
    // The keyboard zooms and pans as the wheel and the mouse do.
    chart->plot()->setFocus();
    const auto before = chart->plot()->xAxis->range();
    QTest::keyClick(chart->plot(), Qt::Key_Plus);
    QCOMPARE(chart->plot()->xAxis->range().size(), before.size() * 0.8);
    const auto zoomed = chart->plot()->xAxis->range();
    QTest::keyClick(chart->plot(), Qt::Key_Left);
    QCOMPARE(chart->plot()->xAxis->range().lower, zoomed.lower - zoomed.size() / 10.0);
    QTest::keyClick(chart->plot(), Qt::Key_Home);
    QTRY_COMPARE(chart->plot()->xAxis->range().lower, 0.0);
    QCOMPARE(chart->plot()->xAxis->range().upper, 48805.0);
    QTRY_VERIFY(!chart->shownData().columns.empty());
    for (const auto view : {ChartView::ByLogMass, ChartView::Difference}) {
        chart->setView(view);
        QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    }
}

void StudyWindowTest::eachChoiceShowsItsView_data() {
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < ChartViews.size(); ++row) {
        QTest::newRow(ChartViewWordsOf(ChartViews[row].view).choice.data()) << static_cast<int>(row);
    }
}

void StudyWindowTest::eachChoiceShowsItsView() {
    QFETCH(int, row);
    const auto& shown = ChartViews[static_cast<std::size_t>(row)];
    const auto& words = ChartViewWordsOf(shown.view);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* chart = window.chart();
    auto* choice = chart->findChild<QComboBox*>(QStringLiteral("chartView"));
    // The views are offered in the table's order, each under its own words;
    // choosing one from another shows that very view.
    QCOMPARE(choice->count(), static_cast<int>(ChartViews.size()));
    QCOMPARE(choice->itemText(row), QString::fromStdString(std::string(words.choice)));
    choice->setCurrentIndex((row + 1) % choice->count());
    choice->setCurrentIndex(row);
    QCOMPARE(chart->view(), shown.view);
    auto* plot = chart->plot();
    QCOMPARE(plot->xAxis->label(), QString::fromStdString(std::string(words.keyAxis)));
    QCOMPARE(plot->yAxis->label(), QString::fromStdString(std::string(words.valueAxis)));
    QCOMPARE(plot->graph(0)->name(), QString::fromStdString(std::string(words.program)));
    QCOMPARE(plot->graph(1)->visible(), shown.drawsContinuous);
    // The final mark sits on the last state at the view's key.
    const auto& run = window.run()->run;
    const auto last = run.StateAt(run.count());
    QCOMPARE(plot->graph(2)->data()->size(), 1);
    QCOMPARE(plot->graph(2)->data()->at(0)->key, *shown.key(run.input(), last));
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
}

void StudyWindowTest::savesTheChart() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTemporaryDir folder;
    const auto png = folder.filePath(QStringLiteral("chart.png"));
    const auto pdf = folder.filePath(QStringLiteral("chart.pdf"));
    QVERIFY(window.chart()->savePng(png));
    QVERIFY(window.chart()->savePdf(pdf));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    QVERIFY(pngFile.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(pdfFile.read(5) == QByteArray("%PDF-"));
}

void StudyWindowTest::escapeClosesAndStopsTheSeries() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(ShowAndWait(window, LongRun));
    auto* series = window.convergencePanel();
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(ConvergencePanel::MostHalvings);
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!series->running());
}

void StudyWindowTest::everyControlHasANameAndATabStop() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    const auto widgets = window.findChildren<QWidget*>();
    int controls = 0;
    for (auto* widget : widgets) {
        const bool control = qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                             qobject_cast<QCustomPlot*>(widget) || qobject_cast<QProgressBar*>(widget);
        if (!control || qobject_cast<QAbstractItemView*>(widget->parentWidget()) ||
            qobject_cast<QLineEdit*>(widget->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QComboBox*>(widget->parentWidget())) {
            continue;  // the parts inside a spin box or a combo box speak for it
        }
        ++controls;
        QVERIFY2(!widget->accessibleName().isEmpty(),
                 qPrintable(widget->objectName() + QLatin1Char(' ') + widget->metaObject()->className()));
    }
    QVERIFY(controls >= 12);
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        // The tab bar's scroll arrows and the table's corner are Qt's own.
        if (!button->parentWidget()->inherits("QTabBar") && !qobject_cast<QAbstractItemView*>(button->parentWidget())) {
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(),
                     qPrintable(button->objectName()));
        }
    }
    // Tab goes from the summary to the tabs, through the open page to Close.
    auto* summary = window.findChild<QLabel*>(QStringLiteral("studySummary"));
    QList<QWidget*> chain;
    for (QWidget* focus = summary; chain.size() < 1000 && !chain.contains(focus); focus = focus->nextInFocusChain()) {
        chain << focus;
    }
    const auto at = [&](const char* name) {
        return chain.indexOf(window.findChild<QWidget*>(QString::fromLatin1(name)));
    };
    QVERIFY(at("studyTabs") > 0);
    QVERIFY(at("chartView") > at("studyTabs"));
    QVERIFY(at("chartPlot") > at("chartView"));
    QVERIFY(at("programValue") > at("chartPlot"));
    QVERIFY(at("tableGoTo") > at("programValue"));
    QVERIFY(at("stateTable") > at("tableGoTo"));
    QVERIFY(at("convergenceHalvings") > at("stateTable"));
    QVERIFY(at("studyClose") > at("convergenceHalvings"));
}

// The programs set the display name "Zarvel"; Qt's platform windows (xcb,
// Wayland, Windows) append a separator and it to any title that does not end
// with it, which once made "Zarvel — … — Zarvel". The offscreen platform shows
// no title bar, so the test holds the title to that rule.
void StudyWindowTest::titleShowsAsWritten() {
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvel"));
    const auto restore = qScopeGuard([&displayName] { QGuiApplication::setApplicationDisplayName(displayName); });
    StudyWindow window(EscapeSpeed);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Исследование расчёта — Zarvel"));
    QCOMPARE(window.windowHandle()->title(), window.windowTitle());
    QVERIFY(window.windowTitle().endsWith(QGuiApplication::applicationDisplayName()));
    QCOMPARE(window.windowTitle().count(QStringLiteral("Zarvel")), 1);
}

// With the focus the summary looks as without it, no caret drawn, and the
// keyboard still copies it.
void StudyWindowTest::summaryHasNoCaretAndCopies() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(ShowAndWait(window, Textbook));
    auto* summary = window.findChild<QLabel*>(QStringLiteral("studySummary"));
    auto* close = window.findChild<QPushButton*>(QStringLiteral("studyClose"));
    close->setFocus(Qt::TabFocusReason);
    const QImage unfocused = summary->grab().toImage();
    summary->setFocus(Qt::TabFocusReason);
    QVERIFY(summary->hasFocus());
    // A caret is drawn the moment the focus comes in, before it first blinks.
    QCOMPARE(summary->grab().toImage(), unfocused);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(summary, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(summary, Qt::Key_C, Qt::ControlModifier);
    // The copy is plain text, where Qt writes the no-break spaces that keep
    // each number with its unit as plain ones.
    QCOMPARE(QGuiApplication::clipboard()->text(), Summary(window).replace(QChar(0x00A0), QLatin1Char(' ')));
    QVERIFY(summary->hasSelectedText());
}

QTEST_MAIN(StudyWindowTest)
#include "study_window_test.moc"
