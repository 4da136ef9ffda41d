// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart's points against every state of the run: however the states are
// summarised into columns, each column's first, last, minimum and maximum
// are drawn, so no step is hidden.

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

#include "study/chart_series.h"
#include "study_test_helpers.h"

using namespace zarvel;
using namespace zarvel::testing;

// Tests BuildChartData by comparing its points with the full list of states from AllStates, which
// serves as the reference. Drawn turns a reference state into the value a view should show, and
// SameValue decides how closely a point must match it. One test covers ranges summarised into
// columns, one covers ranges short enough for a point per state, and one covers the ln(M0/M) axis
// in both forms. The metatype declarations let Qt Test carry the input and the view through its
// data tables.
Q_DECLARE_METATYPE(zarvel::EjectionInput)
Q_DECLARE_METATYPE(zarvel::ChartView)

namespace {

// The value a view draws for a state, or nothing where it draws none.
std::optional<double> Drawn(const EjectionInput& input, ChartView view, const EjectionState& state) {
    if (view != ChartView::Difference) {
        return state.Speed;
    }
    // The gap is the continuous speed minus the run's own, so it is positive where the run is the
    // slower of the two.
    const auto continuous = ContinuousSpeedAt(input, state.ShipMass);
    if (!continuous.Value) {
        return std::nullopt;
    }
    return *continuous.Value - static_cast<double>(state.Speed);
}

// The speeds are singles and compare exactly; a gap is a real-number value
// (V0 + u·ln(M0/M) − V), which the engine may round a little differently from
// ContinuousSpeedAt: equal to within 1e-12 of the continuous speed.
bool SameValue(ChartView view, double actual, double expected, double continuousScale) {
    if (view != ChartView::Difference) {
        return actual == expected;
    }
    // The floor of 1.0 keeps the tolerance from shrinking to nothing near zero speed: a scale of
    // 5000 allows 5e-9, a scale of 0.2 still allows 1e-12.
    return std::abs(actual - expected) <= 1e-12 * std::max(continuousScale, 1.0);
}

}  // namespace

class ChartSeriesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the _data slot fills the table, then its namesake runs once
    // per row. Renaming one without the other breaks the pairing.
    void columnsHoldEveryStatesExtremes_data();
    void columnsHoldEveryStatesExtremes();
    void shortRangesAreDrawnStateByState_data();
    void shortRangesAreDrawnStateByState();
    void logMassKeysFollowTheMass_data();
    void logMassKeysFollowTheMass();
};

void ChartSeriesTest::columnsHoldEveryStatesExtremes_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<ChartView>("view");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("columns");
    QTest::newRow("whole run, speed") << LongRun << ChartView::ByEjection << 0.0 << 48805.0 << 300;
    QTest::newRow("whole run, difference") << LongRun << ChartView::Difference << 0.0 << 48805.0 << 300;
    // Fractional ends must widen outward to whole counts: 1234.4 becomes 1234 and 40001.7 becomes
    // 40002, unless the run ends sooner.
    QTest::newRow("zoomed, uneven ends") << LongRun << ChartView::ByEjection << 1234.4 << 40001.7 << 777;
    QTest::newRow("zoomed, difference") << LongRun << ChartView::Difference << 30000.0 << 48805.0 << 1000;
    // The upper end lies far beyond the run, so the last column has to stop at the run's final
    // state.
    QTest::newRow("past the end") << Textbook << ChartView::ByEjection << 0.0 << 1.0e9 << 200;
}

void ChartSeriesTest::columnsHoldEveryStatesExtremes() {
    QFETCH(EjectionInput, input);
    QFETCH(ChartView, view);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, columns);
    const auto studied = Study(input);
    const auto states = AllStates(input);
    // There is one state more than there are ejections, as state 0 comes before the first. A
    // state's index is therefore its count, which the lookups below rely on.
    QCOMPARE(static_cast<std::int64_t>(states.size()), studied->run.count() + 1);

    const auto data = BuildChartData(studied->run, studied->massIndex, view, lo, hi, columns);
    QVERIFY(!data.columns.empty());
    QVERIFY(static_cast<int>(data.columns.size()) <= columns);
    // The columns cover the range without a gap.
    const auto first = static_cast<std::int64_t>(std::floor(lo));
    const auto last = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(hi)), studied->run.count());
    QCOMPARE(data.columns.front().FirstCount, first);
    QCOMPARE(data.columns.back().LastCount, last);
    for (std::size_t i = 1; i < data.columns.size(); ++i) {
        QCOMPARE(data.columns[i].FirstCount, data.columns[i - 1].LastCount + 1);
    }
    // Each column's points hold the extremes of its states.
    QVERIFY(std::is_sorted(data.program.keys.begin(), data.program.keys.end()));
    // Runs on through all the columns without being reset, so each column takes up the points
    // where the one before stopped.
    qsizetype point = 0;
    for (const auto& column : data.columns) {
        double low = std::numeric_limits<double>::infinity();
        // Low starts at plus infinity and high at minus infinity, so the first value replaces
        // both.
        double high = -low;
        for (auto n = column.FirstCount; n <= column.LastCount; ++n) {
            const auto value = Drawn(input, view, states[static_cast<std::size_t>(n)]);
            QVERIFY(value);
            low = std::min(low, *value);
            high = std::max(high, *value);
        }
        // A column's points share one key, which must lie within its own counts. The loop below
        // uses the change of key to find where the column ends.
        const double key = data.program.keys[point];
        QVERIFY(key >= column.FirstCount && key <= column.LastCount);
        double drawnLow = std::numeric_limits<double>::infinity();
        double drawnHigh = -drawnLow;
        for (; point < data.program.keys.size() && data.program.keys[point] == key; ++point) {
            drawnLow = std::min(drawnLow, data.program.values[point]);
            drawnHigh = std::max(drawnHigh, data.program.values[point]);
        }
        // The largest continuous speed of the run bounds the gaps' rounding.
        const double scale = std::abs(*ContinuousSpeedAt(input, states.back().ShipMass).Value);
        QVERIFY2(SameValue(view, drawnLow, low, scale), qPrintable(QString::number(column.FirstCount)));
        QVERIFY2(SameValue(view, drawnHigh, high, scale), qPrintable(QString::number(column.FirstCount)));
        const auto firstValue = Drawn(input, view, states[static_cast<std::size_t>(column.FirstCount)]);
        // Now point is one past the column. With four points to a column, the first state's value
        // is at point - 4 and the last state's at point - 1: after the first column, indices 0 and
        // 3.
        QVERIFY(SameValue(view, data.program.values[point - 4], *firstValue, scale));
        const auto lastValue = Drawn(input, view, states[static_cast<std::size_t>(column.LastCount)]);
        QVERIFY(SameValue(view, data.program.values[point - 1], *lastValue, scale));
    }
    // No points may be left over that belong to no column.
    QCOMPARE(point, data.program.keys.size());
    QCOMPARE(data.continuous.keys.isEmpty(), view == ChartView::Difference);
}

void ChartSeriesTest::shortRangesAreDrawnStateByState_data() {
    QTest::addColumn<ChartView>("view");
    QTest::newRow("speed") << ChartView::ByEjection;
    QTest::newRow("difference") << ChartView::Difference;
}

void ChartSeriesTest::shortRangesAreDrawnStateByState() {
    QFETCH(ChartView, view);
    const auto studied = Study(Textbook);
    const auto states = AllStates(Textbook);
    // The ends widen to 100 and 351, which makes 252 states. That is fewer than the 800 columns
    // allowed, so nothing is summarised.
    const auto data = BuildChartData(studied->run, studied->massIndex, view, 100.2, 350.9, 800);
    QVERIFY(data.columns.empty());
    QCOMPARE(data.program.keys.size(), 351 - 100 + 1);
    for (qsizetype i = 0; i < data.program.keys.size(); ++i) {
        const auto& state = states[static_cast<std::size_t>(100 + i)];
        QCOMPARE(data.program.keys[i], static_cast<double>(state.Count));
        // QCOMPARE compares doubles with a small relative tolerance, so the gap's rounding needs
        // no SameValue here.
        QCOMPARE(data.program.values[i], *Drawn(Textbook, view, state));
        if (view == ChartView::ByEjection) {
            QCOMPARE(data.continuous.values[i], *ContinuousSpeedAt(Textbook, state.ShipMass).Value);
        }
    }
}

void ChartSeriesTest::logMassKeysFollowTheMass_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<int>("columns");
    QTest::newRow("columns") << LongRun << 400;
    QTest::newRow("state by state") << Textbook << 800;
    // At zero mass ln(M0/M) has no finite value, so such a state cannot be placed on this axis.
    QTest::newRow("zero mass at the end") << ExactSmallRun << 100;
}

void ChartSeriesTest::logMassKeysFollowTheMass() {
    QFETCH(EjectionInput, input);
    QFETCH(int, columns);
    const auto studied = Study(input);
    const auto states = AllStates(input);
    const auto range = FullKeyRange(studied->run, studied->massIndex, ChartView::ByLogMass);
    QVERIFY(range);
    const auto data = BuildChartData(studied->run, studied->massIndex, ChartView::ByLogMass, range->first,
                                     range->second, columns);
    const auto& keys = data.program.keys;
    QVERIFY(!keys.isEmpty());
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    QVERIFY(keys.front() >= range->first && keys.back() <= range->second);
    // Every speed the run had lies within the drawn ones, the first and the last among them.
    const auto [low, high] = std::minmax_element(data.program.values.begin(), data.program.values.end());
    for (const auto& state : states) {
        // States without a ratio have no key, so their speeds are not required to lie within the
        // drawn ones.
        if (LogMassRatio(input, state.ShipMass)) {
            QVERIFY(state.Speed >= *low && state.Speed <= *high);
        }
    }
    // Searches from the back, so a run that ends in states without a ratio yields the last one
    // that can still be drawn.
    const auto lastWithRatio = std::find_if(states.rbegin(), states.rend(), [&](const EjectionState& state) {
        return LogMassRatio(input, state.ShipMass).has_value();
    });
    QVERIFY(std::count(data.program.values.begin(), data.program.values.end(), states.front().Speed) > 0);
    QVERIFY(std::count(data.program.values.begin(), data.program.values.end(), lastWithRatio->Speed) > 0);
    if (data.columns.empty()) {
        // State by state, each at its own ln(M0/M).
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The range is the full one, so point i belongs to state i with no offset.
            QCOMPARE(keys[i], *LogMassRatio(input, states[static_cast<std::size_t>(i)].ShipMass));
        }
    } else {
        for (std::size_t i = 1; i < data.columns.size(); ++i) {
            const auto& before = data.columns[i - 1];
            const auto& column = data.columns[i];
            // Columns are ordered by key here, and their counts may run either way. Counts 0 to 9
            // beside 10 to 19 pass in both orders, while a gap or an overlap fails.
            QVERIFY(column.FirstCount == before.LastCount + 1 || column.LastCount + 1 == before.FirstCount);
        }
    }
}

// Supplies a main without a GUI application, as only data is tested. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ChartSeriesTest)
#include "chart_series_test.moc"
