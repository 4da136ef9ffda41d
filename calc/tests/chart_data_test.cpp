// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart's points against every state of the run: however the states are
// summarised into columns, each column's first, last, minimum and maximum
// are drawn, so no step is hidden; and every view of ChartViews ends its
// curve on the final state it marks.

#include "calc/chart_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "calc/chart_views.h"
#include "calc/ejection_walk.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"

namespace zarvel {
namespace {

// A run with exact small numbers: 1, 5, 13 m/s at 8, 4, 0 kg; the next step
// would divide by the zero mass, so for 11200 m/s it stops with a fault.
constexpr EjectionInput ExactSmallRun{8.0f, 1.0f, 4.0f, 8.0f};
// The textbook run: 977 ejections to 11253.537 m/s.
constexpr EjectionInput Textbook{1000.0f, 0.0f, 1.0f, 3000.0f};
// 48805 ejections, long enough for many states per chart column.
constexpr EjectionInput LongRun{50000.0f, 0.0f, 1.0f, 3000.0f};

// A run recorded as the study window records it, with its ln(M0/M) index.
struct Studied {
    RecordedRun run;
    MassIndex index;
};

std::unique_ptr<Studied> Study(const EjectionInput& input) {
    auto run = RecordedRun::Record(input, EscapeSpeed);
    auto index = BuildMassIndex(*run);
    return std::make_unique<Studied>(Studied{std::move(*run), std::move(*index)});
}

// Every state of the run, stepped through from the start.
std::vector<EjectionState> AllStates(const EjectionInput& input) {
    std::vector<EjectionState> states;
    WalkEjections(input, EscapeSpeed, [&](const EjectionState& state) {
        states.push_back(state);
        return true;
    });
    return states;
}

// The value a view draws for a state, or nothing where it draws none.
std::optional<double> Drawn(const EjectionInput& input, ChartView view, const EjectionState& state) {
    if (view != ChartView::Difference) {
        return state.Speed;
    }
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
    return std::abs(actual - expected) <= 1e-12 * std::max(continuousScale, 1.0);
}

struct ColumnsCase {
    const char* name;
    EjectionInput input;
    ChartView view;
    double lo;
    double hi;
    int columns;
};

void PrintTo(const ColumnsCase& row, std::ostream* out) { *out << row.name; }

class ColumnsHoldEveryStatesExtremes : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ColumnsHoldEveryStatesExtremes, InEveryColumn) {
    const auto& [name, input, view, lo, hi, columns] = GetParam();
    const auto studied = Study(input);
    const auto states = AllStates(input);
    ASSERT_EQ(static_cast<std::int64_t>(states.size()), studied->run.count() + 1);

    const auto data = BuildChartData(studied->run, studied->index, view, lo, hi, columns);
    ASSERT_FALSE(data.columns.empty());
    EXPECT_LE(static_cast<int>(data.columns.size()), columns);
    // The columns cover the range without a gap.
    const auto first = static_cast<std::int64_t>(std::floor(lo));
    const auto last = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(hi)), studied->run.count());
    EXPECT_EQ(data.columns.front().FirstCount, first);
    EXPECT_EQ(data.columns.back().LastCount, last);
    for (std::size_t i = 1; i < data.columns.size(); ++i) {
        EXPECT_EQ(data.columns[i].FirstCount, data.columns[i - 1].LastCount + 1);
    }
    // Each column's points hold the extremes of its states.
    EXPECT_TRUE(std::is_sorted(data.program.keys.begin(), data.program.keys.end()));
    std::size_t point = 0;
    for (const auto& column : data.columns) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (auto n = column.FirstCount; n <= column.LastCount; ++n) {
            const auto value = Drawn(input, view, states[static_cast<std::size_t>(n)]);
            ASSERT_TRUE(value);
            low = std::min(low, *value);
            high = std::max(high, *value);
        }
        ASSERT_LT(point, data.program.keys.size());
        const double key = data.program.keys[point];
        EXPECT_TRUE(key >= column.FirstCount && key <= column.LastCount);
        double drawnLow = std::numeric_limits<double>::infinity();
        double drawnHigh = -drawnLow;
        for (; point < data.program.keys.size() && data.program.keys[point] == key; ++point) {
            drawnLow = std::min(drawnLow, data.program.values[point]);
            drawnHigh = std::max(drawnHigh, data.program.values[point]);
        }
        // The largest continuous speed of the run bounds the gaps' rounding.
        const double scale = std::abs(*ContinuousSpeedAt(input, states.back().ShipMass).Value);
        EXPECT_TRUE(SameValue(view, drawnLow, low, scale)) << "column from " << column.FirstCount;
        EXPECT_TRUE(SameValue(view, drawnHigh, high, scale)) << "column from " << column.FirstCount;
        const auto firstValue = Drawn(input, view, states[static_cast<std::size_t>(column.FirstCount)]);
        EXPECT_TRUE(SameValue(view, data.program.values[point - 4], *firstValue, scale));
        const auto lastValue = Drawn(input, view, states[static_cast<std::size_t>(column.LastCount)]);
        EXPECT_TRUE(SameValue(view, data.program.values[point - 1], *lastValue, scale));
    }
    EXPECT_EQ(point, data.program.keys.size());
    EXPECT_EQ(data.continuous.keys.empty(), view == ChartView::Difference);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ColumnsHoldEveryStatesExtremes,
    ::testing::Values(ColumnsCase{"WholeRunSpeed", LongRun, ChartView::ByEjection, 0.0, 48805.0, 300},
                      ColumnsCase{"WholeRunDifference", LongRun, ChartView::Difference, 0.0, 48805.0, 300},
                      ColumnsCase{"ZoomedUnevenEnds", LongRun, ChartView::ByEjection, 1234.4, 40001.7, 777},
                      ColumnsCase{"ZoomedDifference", LongRun, ChartView::Difference, 30000.0, 48805.0, 1000},
                      ColumnsCase{"PastTheEnd", Textbook, ChartView::ByEjection, 0.0, 1.0e9, 200}),
    [](const auto& info) { return std::string(info.param.name); });

class ShortRangesAreDrawnStateByState : public ::testing::TestWithParam<ChartView> {};

TEST_P(ShortRangesAreDrawnStateByState, EachStateAtItsCount) {
    const auto view = GetParam();
    const auto studied = Study(Textbook);
    const auto states = AllStates(Textbook);
    const auto data = BuildChartData(studied->run, studied->index, view, 100.2, 350.9, 800);
    EXPECT_TRUE(data.columns.empty());
    ASSERT_EQ(data.program.keys.size(), 351u - 100u + 1u);
    for (std::size_t i = 0; i < data.program.keys.size(); ++i) {
        const auto& state = states[100 + i];
        EXPECT_EQ(data.program.keys[i], static_cast<double>(state.Count));
        EXPECT_EQ(data.program.values[i], *Drawn(Textbook, view, state));
        if (view == ChartView::ByEjection) {
            EXPECT_EQ(data.continuous.values[i], *ContinuousSpeedAt(Textbook, state.ShipMass).Value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ShortRangesAreDrawnStateByState,
                         ::testing::Values(ChartView::ByEjection, ChartView::Difference),
                         [](const auto& info) { return info.param == ChartView::ByEjection ? "Speed" : "Difference"; });

struct LogMassCase {
    const char* name;
    EjectionInput input;
    int columns;
};

void PrintTo(const LogMassCase& row, std::ostream* out) { *out << row.name; }

class LogMassKeysFollowTheMass : public ::testing::TestWithParam<LogMassCase> {};

TEST_P(LogMassKeysFollowTheMass, OverTheWholeRun) {
    const auto& [name, input, columns] = GetParam();
    const auto studied = Study(input);
    const auto states = AllStates(input);
    const auto range = FullKeyRange(studied->run, studied->index, ChartView::ByLogMass);
    ASSERT_TRUE(range);
    const auto data = BuildChartData(studied->run, studied->index, ChartView::ByLogMass, range->first, range->second,
                                     columns);
    const auto& keys = data.program.keys;
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_TRUE(keys.front() >= range->first && keys.back() <= range->second);
    // Every speed the run had lies within the drawn ones, the first and the last among them.
    const auto [low, high] = std::minmax_element(data.program.values.begin(), data.program.values.end());
    for (const auto& state : states) {
        if (LogMassRatio(input, state.ShipMass)) {
            EXPECT_TRUE(state.Speed >= *low && state.Speed <= *high) << "state " << state.Count;
        }
    }
    // A named reference: a structured binding cannot be captured before C++20's compilers caught up.
    const EjectionInput& runInput = input;
    const auto lastWithRatio = std::find_if(states.rbegin(), states.rend(), [&](const EjectionState& state) {
        return LogMassRatio(runInput, state.ShipMass).has_value();
    });
    EXPECT_GT(std::count(data.program.values.begin(), data.program.values.end(), states.front().Speed), 0);
    EXPECT_GT(std::count(data.program.values.begin(), data.program.values.end(), lastWithRatio->Speed), 0);
    if (data.columns.empty()) {
        // State by state, each at its own ln(M0/M).
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i], *LogMassRatio(input, states[i].ShipMass));
        }
    } else {
        for (std::size_t i = 1; i < data.columns.size(); ++i) {
            const auto& before = data.columns[i - 1];
            const auto& column = data.columns[i];
            EXPECT_TRUE(column.FirstCount == before.LastCount + 1 || column.LastCount + 1 == before.FirstCount);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, LogMassKeysFollowTheMass,
                         ::testing::Values(LogMassCase{"Columns", LongRun, 400},
                                           LogMassCase{"StateByState", Textbook, 800},
                                           LogMassCase{"ZeroMassAtTheEnd", ExactSmallRun, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every view, whole run of the textbook input drawn state by state: the
// range holds the keys of the first and the final state, the curve ends on
// the final state at its key with its value, and the continuous curve is
// there exactly where the row says; the final mark sits on the curve's end.
}  // namespace

void PrintTo(ChartView view, std::ostream* out) { *out << "view " << static_cast<int>(view); }
void PrintTo(const ChartViewRow& row, std::ostream* out) { PrintTo(row.view, out); }

namespace {

class EveryView : public ::testing::TestWithParam<ChartViewRow> {};

TEST_P(EveryView, EndsOnTheFinalState) {
    const auto& row = GetParam();
    const auto studied = Study(Textbook);
    const auto& input = studied->run.input();
    const auto first = studied->run.StateAt(0);
    const auto last = studied->run.StateAt(studied->run.count());
    const auto range = FullKeyRange(studied->run, studied->index, row.view);
    ASSERT_TRUE(range);
    const auto firstKey = row.key(input, first);
    const auto lastKey = row.key(input, last);
    ASSERT_TRUE(firstKey && lastKey);
    EXPECT_EQ(std::min(*firstKey, *lastKey), range->first);
    EXPECT_EQ(std::max(*firstKey, *lastKey), range->second);

    const auto data = BuildChartData(studied->run, studied->index, row.view, range->first, range->second, 1000);
    ASSERT_TRUE(data.columns.empty());
    ASSERT_EQ(data.program.keys.size(), static_cast<std::size_t>(studied->run.count()) + 1);
    EXPECT_EQ(data.program.keys.back(), *lastKey);
    EXPECT_EQ(data.program.values.back(), *row.value(input, last));
    EXPECT_EQ(data.continuous.keys.empty(), !row.drawsContinuous);
    // The mark on the final state is the comparison's own value there.
    const auto comparison = CompareWithRocketEquation(input, EscapeSpeed, studied->run.outcome());
    const auto mark = row.finalValue(last, comparison);
    ASSERT_TRUE(mark);
    const double scale = std::abs(*ContinuousSpeedAt(input, last.ShipMass).Value);
    EXPECT_TRUE(SameValue(row.view, *mark, *row.value(input, last), scale)) << *mark;
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryView, ::testing::ValuesIn(ChartViews),
                         [](const auto& info) { return "View" + std::to_string(info.index); });

}  // namespace
}  // namespace zarvel
