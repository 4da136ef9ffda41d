// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs side by side in the study window: the pinned runs on the chart in
// every view, each named by what differs from the run on show and built from
// its own recording, the comparison panel's table of them, and pins that stay
// through a new calculation and go when unpinned.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <set>

#include <qcustomplot.h>

#include "calc/chart_data.h"
#include "calc/chart_views.h"
#include "qt_support/qt_text.h"
#include "study/pinned_run_pens.h"
#include "study/pinned_runs_panel.h"
#include "study/run_chart.h"
#include "study_test_helpers.h"
#include "text/chart_view_words.h"
#include "text/pinned_run_words.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

// The teacher's three runs: portions of 1 and of 10 kg, and gas at 2000 m/s.
constexpr EjectionInput TenKilograms{1000.0f, 0.0f, 10.0f, 3000.0f};
constexpr EjectionInput SlowGas{1000.0f, 0.0f, 1.0f, 2000.0f};

// The window after pinning the textbook run and the one with 10 kg portions,
// with the slow gas on show.
class TwoPinned {
public:
    TwoPinned() : window(EscapeSpeed) {
        window.show();
        ok = ShowAndWait(window, Textbook);
        first = window.run();
        ok = ok && panel()->pinCurrent() == PinResult::Added;
        ok = ok && ShowAndWait(window, TenKilograms);
        second = window.run();
        ok = ok && panel()->pinCurrent() == PinResult::Added;
        ok = ok && ShowAndWait(window, SlowGas);
    }
    PinnedRunsPanel* panel() { return window.pinnedRunsPanel(); }

    StudyWindow window;
    StudiedRunPointer first;
    StudiedRunPointer second;
    bool ok = false;
};

QString Cell(QTableWidget* table, int row, int column) { return table->item(row, column)->text(); }

}  // namespace

class PinnedRunsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void chartHoldsThePinnedRunsInEveryView_data();
    void chartHoldsThePinnedRunsInEveryView();
    void pinsShareTheRecordings();
    void comparisonTableListsThem();
    void newCalculationKeepsThePins();
    void pinnedAgainOrSixthSaysSo();
    void unpinOneOrAll();
    void valueAxisFollowsWhatIsInView();
};

void PinnedRunsWindowTest::chartHoldsThePinnedRunsInEveryView_data() {
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < ChartViews.size(); ++row) {
        QTest::newRow(ChartViewWordsOf(ChartViews[row].view).choice.data()) << static_cast<int>(row);
    }
}

void PinnedRunsWindowTest::chartHoldsThePinnedRunsInEveryView() {
    QFETCH(int, row);
    const auto view = ChartViews[static_cast<std::size_t>(row)].view;
    TwoPinned fixture;
    QVERIFY(fixture.ok);
    auto* chart = fixture.window.chart();
    chart->setView(view);
    auto* plot = chart->plot();
    const auto& graphs = chart->pinnedGraphs();
    QCOMPARE(graphs.size(), 2);
    // Named by what differs from the run on show, in the legend after its curves.
    QCOMPARE(graphs[0]->name(), QStringLiteral("u = 3000 м/с"));
    QCOMPARE(graphs[1]->name(), QStringLiteral("m = 10 кг, u = 3000 м/с"));
    for (auto* graph : graphs) {
        QCOMPARE(graph->parentPlot(), plot);
        QVERIFY(plot->legend->hasItemWithPlottable(graph));
        QVERIFY(plot->legend->itemWithPlottable(graph) != nullptr);
        QVERIFY(graph->visible());
        QVERIFY(graph->pen().color() != plot->graph(0)->pen().color());
    }
    QVERIFY(graphs[0]->pen() != graphs[1]->pen());
    // Under the current run, so that it stays on top where they meet.
    QVERIFY(graphs[0]->layer()->index() < plot->graph(0)->layer()->index());

    // The axis spans every run, and the pins' points are their own
    // recordings' for the range in view.
    std::pair<double, double> whole = *FullKeyRange(fixture.window.run()->run, fixture.window.run()->massIndex, view);
    for (const auto& pinned : {fixture.first, fixture.second}) {
        const auto range = *FullKeyRange(pinned->run, pinned->massIndex, view);
        whole = {std::min(whole.first, range.first), std::max(whole.second, range.second)};
    }
    QTRY_COMPARE(plot->xAxis->range().lower, whole.first);
    QCOMPARE(plot->xAxis->range().upper, whole.second);
    const auto range = plot->xAxis->range();
    const int columns = std::max(plot->axisRect()->width(), 100);
    int index = 0;
    for (const auto& pinned : {fixture.first, fixture.second}) {
        const auto expected = BuildChartData(pinned->run, pinned->massIndex, view, range.lower, range.upper, columns);
        auto* graph = graphs[index++];
        QVERIFY(!expected.program.keys.empty());
        // The view's build arrives off the GUI thread; until then the last view's points are on show.
        const auto matches = [&] {
            const auto& data = *graph->data();
            if (data.size() != static_cast<int>(expected.program.keys.size())) {
                return false;
            }
            for (int i = 0; i < data.size(); ++i) {
                if (data.at(i)->key != expected.program.keys[static_cast<std::size_t>(i)] ||
                    data.at(i)->value != expected.program.values[static_cast<std::size_t>(i)]) {
                    return false;
                }
            }
            return true;
        };
        QTRY_VERIFY(matches());
    }
}

void PinnedRunsWindowTest::pinsShareTheRecordings() {
    TwoPinned fixture;
    QVERIFY(fixture.ok);
    const auto pins = fixture.panel()->pins().pins();
    QCOMPARE(pins.size(), 2u);
    QCOMPARE(pins[0].run.get(), fixture.first.get());
    QCOMPARE(pins[1].run.get(), fixture.second.get());
}

void PinnedRunsWindowTest::comparisonTableListsThem() {
    TwoPinned fixture;
    QVERIFY(fixture.ok);
    auto* table = fixture.window.findChild<QTableWidget*>(QStringLiteral("pinnedTable"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    for (int column = 0; column < static_cast<int>(PinnedRunColumnCount); ++column) {
        QCOMPARE(table->horizontalHeaderItem(column)->text(), ToQString(PinnedRunCaptions[column]));
    }
    int row = 0;
    for (const auto& pinned : {fixture.first, fixture.second}) {
        const auto& run = pinned->run;
        const auto texts = PinnedRunRow(RunDifferenceName(run.input(), run.targetSpeed(), SlowGas, EscapeSpeed),
                                        run.input(), run.outcome(), pinned->comparison);
        for (int column = 0; column < static_cast<int>(PinnedRunColumnCount); ++column) {
            QCOMPARE(Cell(table, row, column), ToQString(texts[static_cast<std::size_t>(column)]));
        }
        ++row;
    }
    // The rows the user knows: the textbook's count and its speed.
    QCOMPARE(Cell(table, 0, Position(PinnedRunColumn::Count)), QStringLiteral("977"));
    QCOMPARE(Cell(table, 0, Position(PinnedRunColumn::Speed)), QStringLiteral("11\u202F253.537"));
    // The name in the legend's colour of its curve.
    QCOMPARE(table->item(1, Position(PinnedRunColumn::Name))->foreground().color(),
             fixture.window.chart()->pinnedGraphs()[1]->pen().color());
}

void PinnedRunsWindowTest::newCalculationKeepsThePins() {
    TwoPinned fixture;
    QVERIFY(fixture.ok);
    QVERIFY(ShowAndWait(fixture.window, TenKilograms));
    auto* table = fixture.panel()->table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(fixture.panel()->pins().pins()[0].run.get(), fixture.first.get());
    // Renamed against the new run; the one that is the run on show says so.
    QCOMPARE(Cell(table, 0, Position(PinnedRunColumn::Name)), QStringLiteral("m = 1 кг"));
    QCOMPARE(Cell(table, 1, Position(PinnedRunColumn::Name)), QStringLiteral("тот же расчёт"));
    const auto& graphs = fixture.window.chart()->pinnedGraphs();
    QCOMPARE(graphs.size(), 2);
    QCOMPARE(graphs[0]->name(), QStringLiteral("m = 1 кг"));
    QTRY_VERIFY(!graphs[0]->data()->isEmpty() && !graphs[1]->data()->isEmpty());
}

void PinnedRunsWindowTest::pinnedAgainOrSixthSaysSo() {
    StudyWindow window(EscapeSpeed);
    window.show();
    auto* panel = window.pinnedRunsPanel();
    auto* pin = window.findChild<QPushButton*>(QStringLiteral("pinRun"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("pinStatus"));
    QVERIFY(!pin->isEnabled());  // nothing to pin before a calculation
    for (int portion = 1; portion <= 6; ++portion) {
        QVERIFY(ShowAndWait(window, EjectionInput{1000.0f, 0.0f, static_cast<float>(portion), 3000.0f}));
        QVERIFY(pin->isEnabled());
        pin->click();
    }
    QCOMPARE(status->text(), ToQString(PinResultWords(PinResult::ReplacedOldest)));
    QCOMPARE(panel->table()->rowCount(), 5);
    QCOMPARE(Cell(panel->table(), 0, Position(PinnedRunColumn::Inputs)), QStringLiteral("1000; 0; 2; 3000"));
    QCOMPARE(window.chart()->pinnedGraphs().size(), 5);
    // The sixth takes the oldest's pen.
    QCOMPARE(window.chart()->pinnedGraphs()[4]->pen(), PinnedRunPen(0));
    // Ctrl+D pins as the button does: the run on show is pinned already.
    status->clear();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(status->text(), ToQString(PinResultWords(PinResult::AlreadyPinned)));
    QCOMPARE(panel->table()->rowCount(), 5);
    QCOMPARE(Cell(panel->table(), 0, Position(PinnedRunColumn::Inputs)), QStringLiteral("1000; 0; 2; 3000"));
}

void PinnedRunsWindowTest::unpinOneOrAll() {
    TwoPinned fixture;
    QVERIFY(fixture.ok);
    auto* table = fixture.panel()->table();
    auto* unpin = fixture.window.findChild<QPushButton*>(QStringLiteral("unpinRun"));
    auto* unpinAll = fixture.window.findChild<QPushButton*>(QStringLiteral("unpinAll"));
    QVERIFY(!unpin->isEnabled());  // nothing chosen yet
    table->selectRow(0);
    QVERIFY(unpin->isEnabled());
    unpin->click();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(Cell(table, 0, Position(PinnedRunColumn::Name)), QStringLiteral("m = 10 кг, u = 3000 м/с"));
    const auto& graphs = fixture.window.chart()->pinnedGraphs();
    QCOMPARE(graphs.size(), 1);
    QCOMPARE(graphs[0]->name(), QStringLiteral("m = 10 кг, u = 3000 м/с"));
    // The current run's curve, the continuous one, the final mark, the rules' band's two edges and the pin.
    QCOMPARE(fixture.window.chart()->plot()->graphCount(), 6);
    // The axis shrinks back to what is still drawn.
    auto* plot = fixture.window.chart()->plot();
    const auto& current = *fixture.window.run();
    const auto longest = std::max(
        FullKeyRange(current.run, current.massIndex, ChartView::ByEjection)->second,
        FullKeyRange(fixture.second->run, fixture.second->massIndex, ChartView::ByEjection)->second);
    QTRY_COMPARE(plot->xAxis->range().upper, longest);
    QVERIFY(unpinAll->isEnabled());
    unpinAll->click();
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(fixture.window.chart()->pinnedGraphs().isEmpty());
    QCOMPARE(plot->graphCount(), 5);  // the current run's three graphs and the band's two edges
    QVERIFY(!unpinAll->isEnabled());
}

// Zoomed in past the end of a short current run, onto a longer pinned one:
// the short run's last state, out of view, does not stretch the value axis.
void PinnedRunsWindowTest::valueAxisFollowsWhatIsInView() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    window.pinnedRunsPanel()->pinCurrent();
    QVERIFY(ShowAndWait(window, TenKilograms));
    auto* chart = window.chart();
    auto* plot = chart->plot();
    QTRY_COMPARE(plot->xAxis->range().upper, 977.0);  // the pinned run's length
    plot->xAxis->setRange(500.0, 600.0);
    const auto& textbook = *window.pinnedRunsPanel()->pins().pins()[0].run;
    const double highest = textbook.run.StateAt(600).Speed;
    // The pinned run's speeds at 500 … 600 and the continuous curve's, with a margin; not 11 000 m/s and more.
    QTRY_VERIFY(chart->pinnedGraphs()[0]->data()->size() > 0 && chart->pinnedGraphs()[0]->data()->at(0)->key == 500.0);
    QTRY_VERIFY(plot->yAxis->range().upper >= highest && plot->yAxis->range().upper < 2.0 * highest);
    QVERIFY(window.run()->run.StateAt(window.run()->run.count()).Speed > 2.0f * static_cast<float>(highest));
}

QTEST_MAIN(PinnedRunsWindowTest)
#include "pinned_runs_window_test.moc"
