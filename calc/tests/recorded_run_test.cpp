// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recorded run gives the run's own states, ranges and column extremes; a
// walk visits every state; both stop when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "calc/tests/reference_model.h"
#include "calc/tests/state_checks.h"
#include "calc/tests/stop_request.h"

namespace zarvel {
namespace {

// Checks recorded runs, their columns and walks against states worked out one ejection at a time.
// The table of cases feeds two parameterized suites: one reads each recording back by single
// state, by range and by column, the other follows a walk from state to state. HandRun supplies
// the expected states and can only move forward, so the tests ask it for counts in rising order.
// The column checks take their states from the recording itself, so they rest on the tests that
// hold those states to HandRun. The last tests cover refused ranges and stopping early.
constexpr float Inf = std::numeric_limits<float>::infinity();

// The states of a run as the rules state them, one ejection at a time by the
// reference model's hand-made step, with the gas mass as m × n rounded once.
class HandRun {
public:
    explicit HandRun(const EjectionInput& input) : input_(input) { at_ = {input.StartSpeed, input.ShipMass, 0.0f, 0}; }
    // The state after n ejections; n must not go back.
    EjectionState At(std::int64_t n) {
        while (at_.EjectionCount < n) at_ = testing::OneMoreEjection(input_, at_);
        // OneMoreEjection passes GasMass through unchanged, so the gas is worked out here from n.
        // At n = 0 the product is skipped: an infinite portion times zero would be NaN, and a
        // negative one would give −0.
        const float gas = n == 0 ? 0.0f
                                 : static_cast<float>(static_cast<double>(input_.PortionMass) * static_cast<double>(n));
        return {n, at_.Speed, at_.ShipMass, gas};
    }

private:
    EjectionInput input_;
    // The furthest state reached so far. At steps on from here, so a whole rising pass costs one
    // step per ejection, however many states are asked for.
    EjectionResult at_;
};

// mass_settles_below_zero shows how a count comes about. With no gas speed only the mass moves:
// 5592739 ejections bring it to −2^24, 4194304 more to −2^25 and 8388608 more to −2^26, 18175651
// in all. There neighbouring floats are 8 apart, so taking off 3 rounds back to the same mass.
struct RunCase {
    const char* name;
    // In order: ship mass, start speed, portion mass, gas speed.
    EjectionInput input;
    float target;
    std::int64_t count;  // the run's count, as RunEjections gives it
    // Empty when the run passes the target without a fault.
    std::optional<CalcFault> fault;
};

// GoogleTest finds this by its name and argument types, and prints the case's name in place of its
// raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

// Long runs in both programs, and runs that fault or settle.
const RunCase runCases[] = {
    {"textbook_escape", {1000, 0, 1, 3000}, EscapeSpeed, 977, std::nullopt},
    {"textbook_orbital", {1000, 0, 1, 3000}, OrbitalSpeed, 929, std::nullopt},
    {"small_portions_escape", {50000, 0, 1, 3000}, EscapeSpeed, 48805, std::nullopt},
    {"small_portions_orbital", {50000, 0, 0.25f, 3000}, OrbitalSpeed, 185633, std::nullopt},
    {"heavy_ship_16M_escape", {16777216, 0, 1, 3000}, EscapeSpeed, 16358998, std::nullopt},
    {"mass_reaches_zero", {100, 0, 10, 1000}, EscapeSpeed, 10, CalcFault::DivisionByZero},
    {"mass_settles_below_zero", {1000, 0, 3, 0}, EscapeSpeed, 18175651, CalcFault::TargetUnreachable},
    {"gas_mass_past_single_range", {3.4e38f, 11000, 1.8e38f, 300}, EscapeSpeed, 2, CalcFault::Overflow},
    {"start_above_target", {1000, 12000, 1, 3000}, EscapeSpeed, 0, std::nullopt},
    {"no_portion", {1000, 0, 0, 3000}, EscapeSpeed, 0, CalcFault::TargetUnreachable},
    {"infinite_gas_speed", {1000, 0, 1, Inf}, EscapeSpeed, 0, CalcFault::Overflow},
};

class RecordedRuns : public ::testing::TestWithParam<RunCase> {
protected:
    // Each run is recorded once for all the tests of the table.
    static const RecordedRun& Recorded(const RunCase& c) {
        // Keyed by name, so two cases must not share one: the second would be handed the first
        // one's run. A map's elements stay where they are as others are added, so references
        // returned earlier remain valid.
        static std::map<std::string, RecordedRun> runs;
        auto found = runs.find(c.name);
        if (found == runs.end()) {
            found = runs.emplace(c.name, *RecordedRun::Record(c.input, c.target)).first;
        }
        return found->second;
    }
};

TEST_P(RecordedRuns, OutcomeIsRunEjections) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    const EjectionOutcome expected = RunEjections(c.input, c.target);
    EXPECT_TRUE(SameOutcome(run.outcome(), expected));
    EXPECT_EQ(run.count(), expected.state.EjectionCount);
    // The table's number is a second guard: a change that moved the recording and RunEjections
    // alike would still pass the line above.
    EXPECT_EQ(run.count(), c.count);
    // In gas_mass_past_single_range the speed passes the target at the second ejection, but 2 ×
    // 1.8e38 is more than a float holds, so the fault comes from the gas mass. In
    // mass_reaches_zero ten portions of 10 kg use up the 100 kg, and the eleventh ejection would
    // divide by zero.
    EXPECT_EQ(run.outcome().fault, c.fault);
    // The last state is the outcome's.
    EXPECT_TRUE(SameState(run.StateAt(run.count()), FromResult(expected.state)));
}

// The states at the first and the last, at both sides of every checkpoint
// and at random places, against the run done by hand.
TEST_P(RecordedRuns, StatesAreTheRunsOwn) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    const std::int64_t count = run.count();
    // A set drops repeated counts and is read in rising order, which HandRun::At needs.
    std::set<std::int64_t> wanted{0, count};
    // Each edge adds three counts, so the limit of 400 ends the loop after 133 edges, at 136192.
    // Beyond that a longer run is checked at its random places and its last state.
    for (std::int64_t edge = 1024; edge <= count && wanted.size() < 400; edge += 1024) {
        // With a count of exactly 1024 the state after the edge does not exist, so the minimum
        // keeps the place inside the run.
        wanted.insert({edge - 1, edge, std::min(edge + 1, count)});
    }
    // Seeded from the count, so a failure comes back on the next run while cases of different
    // lengths get different places.
    std::mt19937_64 random(count + 12345);
    // The remainder by count + 1 takes in both 0 and count, and still works for a run with no
    // ejections.
    for (int i = 0; i < 200; ++i) wanted.insert(static_cast<std::int64_t>(random() % (count + 1)));
    HandRun hand(c.input);
    for (const std::int64_t n : wanted) {
        ASSERT_TRUE(SameState(run.StateAt(n), hand.At(n)));
    }
}

TEST_P(RecordedRuns, RangesMatchSingleStates) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    const std::int64_t count = run.count();
    std::mt19937_64 random(count + 777);
    // Ranges in rising order, so that one pass by hand checks them all.
    std::vector<std::int64_t> firsts{0, count};
    for (int i = 0; i < 20; ++i) firsts.push_back(static_cast<std::int64_t>(random() % (count + 1)));
    std::sort(firsts.begin(), firsts.end());
    HandRun hand(c.input);
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        const std::int64_t first = firsts[i];
        // A range stops before the next one begins, so the pass by hand never has to go back.
        // Where two firsts are equal, the maximum still leaves one state, and HandRun is asked for
        // the same count again, which it allows. The last range may reach the final state, count.
        const std::int64_t end = i + 1 < firsts.size() ? std::max(firsts[i + 1], first + 1) : count + 1;
        const std::int64_t size = std::min<std::int64_t>(end - first, 1 + static_cast<std::int64_t>(random() % 3000));
        std::vector<EjectionState> states(static_cast<std::size_t>(size));
        // The length of the vector says how many states to fetch.
        run.States(first, states);
        for (std::int64_t k = 0; k < size; ++k) {
            ASSERT_TRUE(SameState(states[static_cast<std::size_t>(k)], hand.At(first + k)));
        }
    }
}

#if defined(__cpp_exceptions)
TEST_P(RecordedRuns, RefusesStatesOutsideTheRun) {
    const RecordedRun& run = Recorded(GetParam());
    EXPECT_THROW(run.StateAt(-1), std::out_of_range);
    EXPECT_THROW(run.StateAt(run.count() + 1), std::out_of_range);
    std::vector<EjectionState> two(2);
    // The first of the two is the last state of the run, which exists; the second does not, so the
    // whole request must be refused.
    EXPECT_THROW(run.States(run.count(), two), std::out_of_range);
}
#else
// Without exceptions nobody could catch a refusal: the program ends, saying why.
TEST(RecordedRunRefusal, EndsTheProgramWithItsReason) {
    const auto run = RecordedRun::Record({1000, 0, 1, 3000}, EscapeSpeed);
    ASSERT_TRUE(run);
    EXPECT_DEATH(run->StateAt(-1), "RecordedRun::StateAt: no such state");
    EXPECT_DEATH(run->Decimate(0, 977, 0), "RecordedRun::Decimate: no columns");
}
#endif

// A suite apart from RecordedRuns, so that it can take a shorter table.
class Walks : public ::testing::TestWithParam<RunCase> {};

TEST_P(Walks, VisitEveryState) {
    const RunCase& c = GetParam();
    HandRun hand(c.input);
    std::int64_t next = 0;
    // The visitor's true asks the walk to go on. Since next rises by one a visit, a state skipped,
    // repeated or out of order fails at once.
    const auto outcome = WalkEjections(c.input, c.target, [&](const EjectionState& s) {
        EXPECT_EQ(s.Count, next);
        EXPECT_TRUE(SameState(s, hand.At(next)));
        ++next;
        return true;
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(SameOutcome(*outcome, RunEjections(c.input, c.target)));
    // The start is visited too: 977 ejections make 978 visits.
    EXPECT_EQ(next, outcome->state.EjectionCount + 1);
}

// The gap of a state, as the decimation must find it.
std::optional<double> GapOf(const EjectionInput& input, const EjectionState& s) {
    // Empty where the equation gives no speed, as for a mass of zero or one of the opposite sign
    // to the ship's.
    return ContinuousGapAt(input, s.ShipMass, s.Speed).Value;
}

// Every column's first, last, minimum and maximum, against a pass over all
// of its states.
void ExpectColumnsOf(const RecordedRun& run, std::span<const ColumnSummary> columns, std::int64_t first,
                     std::int64_t last) {
    // The fatal checks here end only this helper; the test that called it goes on with its next
    // range.
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front().FirstCount, first);
    EXPECT_EQ(columns.back().LastCount, last);
    std::vector<EjectionState> states(static_cast<std::size_t>(last - first + 1));
    run.States(first, states);
    // Where the next column must begin. Holding every column to it rules out both holes and
    // overlaps.
    std::int64_t expectedFirst = first;
    for (const ColumnSummary& column : columns) {
        ASSERT_EQ(column.FirstCount, expectedFirst);
        ASSERT_GE(column.LastCount, column.FirstCount);
        expectedFirst = column.LastCount + 1;
        float minSpeed = Inf, maxSpeed = -Inf;
        // States without a gap are passed over, so the first and last gap need not belong to the
        // column's end states. In mass_reaches_zero, state 10 has no mass left, and a single
        // column over the run takes its last gap from state 9.
        std::optional<double> firstGap, lastGap, minGap, maxGap;
        for (std::int64_t n = column.FirstCount; n <= column.LastCount; ++n) {
            const EjectionState& s = states[static_cast<std::size_t>(n - first)];
            minSpeed = std::min(minSpeed, s.Speed);
            maxSpeed = std::max(maxSpeed, s.Speed);
            if (const auto gap = GapOf(run.input(), s)) {
                if (!firstGap) firstGap = gap;
                lastGap = gap;
                minGap = minGap ? std::min(*minGap, *gap) : *gap;
                maxGap = maxGap ? std::max(*maxGap, *gap) : *gap;
            }
        }
        const auto at = [&](std::int64_t n) { return states[static_cast<std::size_t>(n - first)]; };
        SCOPED_TRACE("column " + std::to_string(column.FirstCount) + " … " + std::to_string(column.LastCount));
        EXPECT_EQ(Bits(column.FirstSpeed), Bits(at(column.FirstCount).Speed));
        EXPECT_EQ(Bits(column.LastSpeed), Bits(at(column.LastCount).Speed));
        // Compared by value, so a zero of either sign will do: which one a minimum keeps depends
        // on the order of the comparisons.
        EXPECT_EQ(column.MinSpeed, minSpeed);
        EXPECT_EQ(column.MaxSpeed, maxSpeed);
        // Fatal, because the optionals below may be read only when a gap was found.
        ASSERT_EQ(column.HasGap, firstGap.has_value());
        if (column.HasGap) {
            // The same function of the same state: exactly the same double.
            EXPECT_EQ(column.FirstGap, *firstGap);
            EXPECT_EQ(column.LastGap, *lastGap);
            EXPECT_EQ(column.MinGap, *minGap);
            EXPECT_EQ(column.MaxGap, *maxGap);
        }
    }
    EXPECT_EQ(expectedFirst, last + 1);
}

TEST_P(RecordedRuns, DecimationKeepsEveryColumnsExtremes) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    const std::int64_t count = run.count();
    std::mt19937_64 random(count + 99);
    struct Range {
        std::int64_t first, last;
        int columns;
    };
    // 5000 columns are more than a short run has states: the textbook run must then give 978
    // columns of one state each.
    std::vector<Range> ranges{{0, count, 1}, {0, count, 7}, {0, count, 1000}, {0, count, 5000}};
    for (int i = 0; i < 6; ++i) {
        std::int64_t a = static_cast<std::int64_t>(random() % (count + 1));
        // Both ends belong to the range, so b may equal count but not pass it.
        std::int64_t b = std::min(count, a + static_cast<std::int64_t>(random() % 200000));
        ranges.push_back({a, b, 1 + static_cast<int>(random() % 400)});
    }
    for (const Range& r : ranges) {
        // A pass over every state of a 16 M run is what the recording saves;
        // once over the first half million is enough here.
        const std::int64_t last = std::min(r.last, r.first + 500000);
        SCOPED_TRACE(std::to_string(r.first) + " … " + std::to_string(last) + " in " + std::to_string(r.columns));
        const auto columns = run.Decimate(r.first, last, r.columns);
        EXPECT_EQ(static_cast<std::int64_t>(columns.size()), std::min<std::int64_t>(r.columns, last - r.first + 1));
        ExpectColumnsOf(run, columns, r.first, last);
    }
}

TEST_P(RecordedRuns, DecimationAtUnevenEdges) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    // One past the last state taken, since an edge is where the next column would begin.
    const std::int64_t end = std::min<std::int64_t>(run.count(), 300000) + 1;
    // Columns that grow geometrically, as on an ln(M0/M) axis.
    std::vector<std::int64_t> edges{0};
    // The widths go 1, 2, 4, 7, 11, giving edges 0, 1, 3, 7, 14, 25. Without the + 1 the integer
    // division would hold the width at 1. The minimum makes the last edge exactly end, and a run
    // with no ejections gets the edges 0 and 1.
    for (std::int64_t width = 1; edges.back() < end; width = width * 3 / 2 + 1) {
        edges.push_back(std::min(end, edges.back() + width));
    }
    const auto columns = run.DecimateAt(edges);
    ASSERT_EQ(columns.size(), edges.size() - 1);
    ExpectColumnsOf(run, columns, 0, end - 1);
}

// The names become parts of test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Runs, RecordedRuns, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The short runs of the table: a walk by hand through 16 M states adds nothing.
std::vector<RunCase> ShortRuns() {
    std::vector<RunCase> runs;
    for (const RunCase& c : runCases) {
        // This leaves out small_portions_orbital with its 185633 ejections as well as the two runs
        // of many millions.
        if (c.count <= 100000) runs.push_back(c);
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Runs, Walks, ::testing::ValuesIn(ShortRuns()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decimation, RefusesBadRanges) {
    const auto run = RecordedRun::Record({1000, 0, 1, 3000}, EscapeSpeed);
    ASSERT_TRUE(run);
#if defined(__cpp_exceptions)
    EXPECT_THROW(run->Decimate(10, 5, 3), std::out_of_range);
    // The run's states are 0 to 977, so 978 is the first count outside it.
    EXPECT_THROW(run->Decimate(0, 978, 3), std::out_of_range);
    EXPECT_THROW(run->Decimate(0, 977, 0), std::invalid_argument);
    // The repeated 10 would make a column without states; edges must rise strictly.
    const std::int64_t falling[] = {0, 10, 10, 20};
    EXPECT_THROW(run->DecimateAt(falling), std::invalid_argument);
    // The last edge is not itself a state taken, so 978 would still be allowed and 979 is the
    // first too far.
    const std::int64_t pastEnd[] = {0, 979};
    EXPECT_THROW(run->DecimateAt(pastEnd), std::out_of_range);
#endif
    // More columns than states: one state a column.
    const auto columns = run->Decimate(5, 9, 100);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[4].FirstCount, 9);
}

class Stops : public ::testing::TestWithParam<StopKind> {};

TEST_P(Stops, RecordingAndRunWhenAskedFirst) {
    StopRequest stop(GetParam());
    stop.Request();
    // The run has only 977 ejections, so the request must be noticed even in one this short.
    EXPECT_FALSE(RecordedRun::Record({1000, 0, 1, 3000}, EscapeSpeed, stop.cancellation()));
    EXPECT_FALSE(RunEjections({1000, 0, 1, 3000}, EscapeSpeed, stop.cancellation()));
}

TEST(Walk, StopsWhenTheVisitorSaysSo) {
    std::int64_t visited = 0;
    const auto outcome = WalkEjections({1000, 0, 1, 3000}, EscapeSpeed, [&](const EjectionState& s) {
        ++visited;
        // False at state 100 ends the walk. States 0 to 100 have been seen by then, which makes
        // 101 visits.
        return s.Count < 100;
    });
    EXPECT_FALSE(outcome);
    EXPECT_EQ(visited, 101);
}

TEST_P(Stops, WalkOnItsCancellation) {
    StopRequest stop(GetParam());
    std::int64_t visited = 0;
    const auto outcome = WalkEjections(
        {1000, 0, 3, 0}, EscapeSpeed,
        [&](const EjectionState&) {
            // The equality makes the request once, in the middle of the walk.
            if (++visited == 5000) stop.Request();
            return true;
        },
        stop.cancellation());
    EXPECT_FALSE(outcome);
    // The walk may visit some more states before it notices the request. The bound allows for
    // that, yet is far below the 18 million states of the full run.
    EXPECT_LT(visited, 100000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Stops, ::testing::ValuesIn(StopKinds()),
                         [](const auto& info) { return std::string(StopKindName(info.param)); });

}  // namespace
}  // namespace zarvel
