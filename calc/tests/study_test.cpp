// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/convergence.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"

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

#include "calc/tests/reference_model.h"
#include "calc/tests/stop_request.h"

namespace zarvel {
namespace {

// Checks recorded runs, walks, rocket-equation comparisons and convergence rows of a step-by-step
// ejection calculation against independent references. Single-precision states are compared bit
// for bit with a run stepped by hand, while double-precision values are held against long-double
// loops and logarithms within stated tolerances. One table of runs drives both the recording tests
// and, in a shortened form, the walk tests; the recordings are cached by case name and shared
// between tests. The hand run can move only forward, so those tests sort the counts they ask for
// before they start. Stop requests are tried before, during and between the pieces of work, and
// refusals are tested according to whether the build has exceptions.
constexpr float Inf = std::numeric_limits<float>::infinity();

// Equality of bits differs from == in two ways that matter here: 0 and -0 count as different, and
// a NaN equals another NaN of the same pattern, so states of faulted runs can be compared too.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// States are single-precision results: compared bit for bit.
::testing::AssertionResult SameState(const EjectionState& actual, const EjectionState& expected) {
    if (actual.Count == expected.Count && Bits(actual.Speed) == Bits(expected.Speed) &&
        Bits(actual.ShipMass) == Bits(expected.ShipMass) && Bits(actual.GasMass) == Bits(expected.GasMass)) {
        return ::testing::AssertionSuccess();
    }
    // Hexadecimal floats show the stored value without decimal rounding, so two states that differ
    // in the last bit also print differently.
    return ::testing::AssertionFailure() << std::hexfloat << "state " << actual.Count << " {V=" << actual.Speed
                                         << " M=" << actual.ShipMass << " gas=" << actual.GasMass
                                         << "}, expected state " << expected.Count << " {V=" << expected.Speed
                                         << " M=" << expected.ShipMass << " gas=" << expected.GasMass << "}";
}

// The two types hold the same four values in a different order: the count comes first in a state
// and last in a result. Both are filled by position, so a reordered field would silently change
// the meaning here.
EjectionState FromResult(const EjectionResult& r) { return {r.EjectionCount, r.Speed, r.ShipMass, r.GasMass}; }

// Two outcomes agree when the last state matches bit for bit and the fault is the same, including
// both having none.
bool SameOutcome(const EjectionOutcome& a, const EjectionOutcome& b) {
    return SameState(FromResult(a.state), FromResult(b.state)) && a.fault == b.fault;
}

// The states of a run as the rules state them, one ejection at a time by the
// reference model's hand-made step, with the gas mass as m × n rounded once.
class HandRun {
public:
    // State 0 is the untouched input with no gas ejected. The first step is taken when a count
    // above 0 is asked for.
    explicit HandRun(const EjectionInput& input) : input_(input) {
        at_ = {input.StartSpeed, input.ShipMass, 0.0f, 0};
    }
    // The state after n ejections; n must not go back.
    EjectionState At(std::int64_t n) {
        while (at_.EjectionCount < n) at_ = testing::OneMoreEjection(input_, at_);
        // The gas mass is not taken from the stepped result. A float times a count below 2^29 is
        // exact in double, so the cast to float is the one rounding. With portions of 1.8e38 kg, n
        // = 2 gives 3.6e38, which is past the float range and becomes infinity. The case n = 0 is
        // set apart so that it is plain +0 whatever the portion is.
        const float gas = n == 0 ? 0.0f
                                 : static_cast<float>(static_cast<double>(input_.PortionMass) * static_cast<double>(n));
        return {n, at_.Speed, at_.ShipMass, gas};
    }

private:
    EjectionInput input_;
    // The furthest state reached so far. Keeping it makes a rising series of calls cost one pass
    // in total; a smaller n would pair that count with the speed and mass of a later state.
    EjectionResult at_;
};

// One row of the shared table. A count and fault written down as literals catch a change that
// moves the recording and RunEjections together, which comparing the two with each other would
// miss.
struct RunCase {
    // Serves as the key of the recording cache and as the suffix of the test name, so it must be
    // unique in the table and consist of letters, digits and underscores.
    const char* name;
    EjectionInput input;
    float target;
    std::int64_t count;                 // the run's count, as RunEjections gives it
    // Empty when the run passes its target; otherwise the reason it ended, with the count telling
    // how many ejections came before.
    std::optional<CalcFault> fault;
};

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
        // A std::map keeps its elements in place when others are added, so the references handed
        // out stay valid while later cases are recorded. The key is the name alone, not the input.
        static std::map<std::string, RecordedRun> runs;
        auto found = runs.find(c.name);
        // The lookup comes first because the argument of emplace is evaluated even if the key is
        // already there, and that would record a run of millions of ejections again for nothing.
        if (found == runs.end()) {
            // Record gives an empty result when it is stopped, as the Stops tests show. No
            // cancellation is passed here, so the result is dereferenced directly.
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
    // RunEjections supplied the expected outcome above; the table's own number pins the count
    // independently of it.
    EXPECT_EQ(run.count(), c.count);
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
    // The set sorts the counts and drops repeats, which gives the hand run the rising order it
    // needs. A run of count 0 leaves the single entry 0.
    std::set<std::int64_t> wanted{0, count};
    // Each edge adds up to three counts, so the limit of 400 ends the loop after 133 edges on the
    // long runs, at count 136192. The random places below reach the rest of the run.
    for (std::int64_t edge = 1024; edge <= count && wanted.size() < 400; edge += 1024) {
        // When the run ends exactly on an edge, the state after it does not exist, and the clamp
        // turns it into the last state.
        wanted.insert({edge - 1, edge, std::min(edge + 1, count)});
    }
    // Seeding from the count gives each run its own places, the same ones every time, so a failure
    // can be repeated.
    std::mt19937_64 random(count + 12345);
    // The modulus is count + 1 because states 0 to count all exist; it also keeps the division
    // valid for runs that end at count 0.
    for (int i = 0; i < 200; ++i) wanted.insert(static_cast<std::int64_t>(random() % (count + 1)));
    HandRun hand(c.input);
    for (const std::int64_t n : wanted) {
        // A fatal assertion ends the test at the first difference. Later hand states build on
        // earlier ones, so going on would mostly repeat the same failure.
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
        // A range stops before the next one starts, so the hand run is not asked to go back. Equal
        // starts would give an empty range; the maximum makes it one state long, and asking the
        // hand run for the same count twice is allowed. The last range may run to the final state.
        const std::int64_t end = i + 1 < firsts.size() ? std::max(firsts[i + 1], first + 1) : count + 1;
        // Up to 3000 states, so that a range can cross more than one of the 1024-state edges tried
        // above.
        const std::int64_t size = std::min<std::int64_t>(end - first, 1 + static_cast<std::int64_t>(random() % 3000));
        std::vector<EjectionState> states(static_cast<std::size_t>(size));
        // The size of the vector tells States how many states to fill in, starting at first.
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
    // The start is a valid state but the second one would lie past the end, so the length of the
    // span has to be checked as well as its start.
    EXPECT_THROW(run.States(run.count(), two), std::out_of_range);
}
#else
// Without exceptions nobody could catch a refusal: the program ends, saying why.
TEST(RecordedRunRefusal, EndsTheProgramWithItsReason) {
    const auto run = RecordedRun::Record({1000, 0, 1, 3000}, EscapeSpeed);
    // Fatal, because the statements below dereference the result.
    ASSERT_TRUE(run);
    // EXPECT_DEATH runs the statement in a child process and matches the text against its error
    // output, so the test program itself goes on.
    EXPECT_DEATH(run->StateAt(-1), "RecordedRun::StateAt: no such state");
    // 0 to 977 is the whole run, which leaves the zero column count as the sole ground for
    // refusal.
    EXPECT_DEATH(run->Decimate(0, 977, 0), "RecordedRun::Decimate: no columns");
}
#endif

// A fixture of its own, so that walks can be instantiated with the short runs while the recording
// tests take the full table.
class Walks : public ::testing::TestWithParam<RunCase> {};

TEST_P(Walks, VisitEveryState) {
    const RunCase& c = GetParam();
    HandRun hand(c.input);
    // Holds the count the next visit must have. It catches skipped, repeated and reordered states,
    // and ends as the number of visits.
    std::int64_t next = 0;
    const auto outcome = WalkEjections(c.input, c.target, [&](const EjectionState& s) {
        EXPECT_EQ(s.Count, next);
        EXPECT_TRUE(SameState(s, hand.At(next)));
        ++next;
        return true;
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(SameOutcome(*outcome, RunEjections(c.input, c.target)));
    // State 0 is visited before any ejection, so a run of 977 ejections makes 978 visits.
    EXPECT_EQ(next, outcome->state.EjectionCount + 1);
}

// The gap of a state, as the decimation must find it.
std::optional<double> GapOf(const EjectionInput& input, const EjectionState& s) {
    // Drops the reason for an absent gap: the column check needs to know just whether a state has
    // one.
    return ContinuousGapAt(input, s.ShipMass, s.Speed).Value;
}

// Every column's first, last, minimum and maximum, against a pass over all
// of its states.
void ExpectColumnsOf(const RecordedRun& run, std::span<const ColumnSummary> columns, std::int64_t first,
                     std::int64_t last) {
    // Fatal, since front() and back() of an empty span are undefined.
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front().FirstCount, first);
    EXPECT_EQ(columns.back().LastCount, last);
    std::vector<EjectionState> states(static_cast<std::size_t>(last - first + 1));
    run.States(first, states);
    // Each column must start right after the one before it. Together with the check of the ends,
    // this rules out gaps and overlaps between columns.
    std::int64_t expectedFirst = first;
    for (const ColumnSummary& column : columns) {
        ASSERT_EQ(column.FirstCount, expectedFirst);
        ASSERT_GE(column.LastCount, column.FirstCount);
        expectedFirst = column.LastCount + 1;
        // Starting from the opposite infinities lets the first speed replace both. A NaN speed
        // fails the comparisons inside std::min and std::max and so leaves the extremes as they
        // were.
        float minSpeed = Inf, maxSpeed = -Inf;
        std::optional<double> firstGap, lastGap, minGap, maxGap;
        for (std::int64_t n = column.FirstCount; n <= column.LastCount; ++n) {
            const EjectionState& s = states[static_cast<std::size_t>(n - first)];
            minSpeed = std::min(minSpeed, s.Speed);
            maxSpeed = std::max(maxSpeed, s.Speed);
            // States without a gap are passed over, so the first and last gap belong to the first
            // and last states that have one, which need not be the ends of the column.
            if (const auto gap = GapOf(run.input(), s)) {
                if (!firstGap) firstGap = gap;
                lastGap = gap;
                minGap = minGap ? std::min(*minGap, *gap) : *gap;
                maxGap = maxGap ? std::max(*maxGap, *gap) : *gap;
            }
        }
        // Turns a count of the run into an index of the loaded range, which begins at first and
        // not at 0.
        const auto at = [&](std::int64_t n) { return states[static_cast<std::size_t>(n - first)]; };
        SCOPED_TRACE("column " + std::to_string(column.FirstCount) + " … " + std::to_string(column.LastCount));
        EXPECT_EQ(Bits(column.FirstSpeed), Bits(at(column.FirstCount).Speed));
        EXPECT_EQ(Bits(column.LastSpeed), Bits(at(column.LastCount).Speed));
        EXPECT_EQ(column.MinSpeed, minSpeed);
        EXPECT_EQ(column.MaxSpeed, maxSpeed);
        // Fatal, because the gap comparisons below dereference optionals that are empty when no
        // state of the column has a gap.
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
    // Both ends are included, so {0, count} covers count + 1 states.
    struct Range {
        std::int64_t first, last;
        int columns;
    };
    // The larger column counts exceed the number of states in the shorter runs, which also tests
    // the case of one state a column.
    std::vector<Range> ranges{{0, count, 1}, {0, count, 7}, {0, count, 1000}, {0, count, 5000}};
    for (int i = 0; i < 6; ++i) {
        std::int64_t a = static_cast<std::int64_t>(random() % (count + 1));
        // Clamped to the run's end. When a is the last state, the range is that single state.
        std::int64_t b = std::min(count, a + static_cast<std::int64_t>(random() % 200000));
        ranges.push_back({a, b, 1 + static_cast<int>(random() % 400)});
    }
    for (const Range& r : ranges) {
        // A pass over every state of a 16 M run is what the recording saves;
        // once over the first half million is enough here.
        const std::int64_t last = std::min(r.last, r.first + 500000);
        SCOPED_TRACE(std::to_string(r.first) + " … " + std::to_string(last) + " in " + std::to_string(r.columns));
        const auto columns = run.Decimate(r.first, last, r.columns);
        // No column may be empty, so the number of states caps the number of columns. With count
        // 977, asking for 5000 columns gives 978, and asking for 7 gives 7.
        EXPECT_EQ(static_cast<std::int64_t>(columns.size()), std::min<std::int64_t>(r.columns, last - r.first + 1));
        ExpectColumnsOf(run, columns, r.first, last);
    }
}

TEST_P(RecordedRuns, DecimationAtUnevenEdges) {
    const RunCase& c = GetParam();
    const RecordedRun& run = Recorded(c);
    // One past the last state used, because DecimateAt takes half-open edges, unlike the inclusive
    // ends of Decimate.
    const std::int64_t end = std::min<std::int64_t>(run.count(), 300000) + 1;
    // Columns that grow geometrically, as on an ln(M0/M) axis.
    std::vector<std::int64_t> edges{0};
    // Widths go 1, 2, 4, 7, 11, so the edges are 0, 1, 3, 7, 14, 25. Without the + 1, integer
    // division would hold the width at 1 forever. Clamping to end makes the last edge exact while
    // the edges still rise strictly.
    for (std::int64_t width = 1; edges.back() < end; width = width * 3 / 2 + 1) {
        edges.push_back(std::min(end, edges.back() + width));
    }
    const auto columns = run.DecimateAt(edges);
    // Neighbouring edges enclose a column, so there is one column fewer than there are edges.
    ASSERT_EQ(columns.size(), edges.size() - 1);
    ExpectColumnsOf(run, columns, 0, end - 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRuns, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The short runs of the table: a walk by hand through 16 M states adds nothing.
std::vector<RunCase> ShortRuns() {
    std::vector<RunCase> runs;
    for (const RunCase& c : runCases) {
        // This leaves out the counts 185633, 16358998 and 18175651; the longest run kept has 48805
        // ejections.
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
    // The run has 977 ejections, so 978 is the first count without a state.
    EXPECT_THROW(run->Decimate(0, 978, 3), std::out_of_range);
    EXPECT_THROW(run->Decimate(0, 977, 0), std::invalid_argument);
    // The repeated 10 would enclose an empty column. Edges must rise strictly, not merely avoid
    // falling.
    const std::int64_t falling[] = {0, 10, 10, 20};
    EXPECT_THROW(run->DecimateAt(falling), std::invalid_argument);
    // An edge of 978 would still be valid, since it stands for one past state 977; 979 is the
    // first that is not.
    const std::int64_t pastEnd[] = {0, 979};
    EXPECT_THROW(run->DecimateAt(pastEnd), std::out_of_range);
#endif
    // More columns than states: one state a column.
    const auto columns = run->Decimate(5, 9, 100);
    ASSERT_EQ(columns.size(), 5u);
    // Five states from 5 to 9 in five columns put state 9 alone in the last one.
    EXPECT_EQ(columns[4].FirstCount, 9);
}

class Stops : public ::testing::TestWithParam<StopKind> {};

TEST_P(Stops, RecordingAndRunWhenAskedFirst) {
    StopRequest stop(GetParam());
    // Requested before any work starts, so the stop has to be noticed even though the whole run
    // takes just 977 ejections.
    stop.Request();
    EXPECT_FALSE(RecordedRun::Record({1000, 0, 1, 3000}, EscapeSpeed, stop.cancellation()));
    EXPECT_FALSE(RunEjections({1000, 0, 1, 3000}, EscapeSpeed, stop.cancellation()));
}

TEST(Walk, StopsWhenTheVisitorSaysSo) {
    std::int64_t visited = 0;
    const auto outcome = WalkEjections({1000, 0, 1, 3000}, EscapeSpeed, [&](const EjectionState& s) {
        ++visited;
        // The visitor returns false on state 100, which has been counted by then: states 0 to 100
        // make 101 visits.
        return s.Count < 100;
    });
    // A walk broken off by its visitor yields no outcome, the same empty result as a cancelled
    // one.
    EXPECT_FALSE(outcome);
    EXPECT_EQ(visited, 101);
}

TEST_P(Stops, WalkOnItsCancellation) {
    StopRequest stop(GetParam());
    std::int64_t visited = 0;
    const auto outcome = WalkEjections(
        {1000, 0, 3, 0}, EscapeSpeed,
        [&](const EjectionState&) {
            // The test for equality makes the request once, from inside the walk. Left alone, this
            // input would go on for 18175651 ejections.
            if (++visited == 5000) stop.Request();
            return true;
        },
        stop.cancellation());
    EXPECT_FALSE(outcome);
    // The bound is loose on purpose: the walk may look at its cancellation at intervals, but must
    // end long before the run would.
    EXPECT_LT(visited, 100000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Stops, ::testing::ValuesIn(StopKinds()),
                         [](const auto& info) { return std::string(StopKindName(info.param)); });

// ---------------------------------------------------------------------------
// The rocket equation.

// The hand-checked rows: 3000·ln(1000/23) = 11316.8…, 1000·e^(−11200/3000)
// = 23.91… kg, 976.09… portions.
TEST(Comparison, TextbookRow) {
    const EjectionInput in{1000, 0, 1, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ContinuousSpeed.Value);
    EXPECT_NEAR(*c.ContinuousSpeed.Value, 3000.0 * std::log(1000.0 / 23.0), 1e-9);
    EXPECT_NEAR(*c.ContinuousSpeed.Value, 11316.8, 0.05);
    ASSERT_TRUE(c.ContinuousTargetMass.Value);
    EXPECT_NEAR(*c.ContinuousTargetMass.Value, 23.91, 0.005);
    ASSERT_TRUE(c.ContinuousPortions.Value);
    EXPECT_NEAR(*c.ContinuousPortions.Value, 976.09, 0.005);
    ASSERT_TRUE(c.Gap.Value);
    // The literal is the run's final speed, a value a float holds exactly. An ejection divides by
    // the mass before the portion leaves, so the stepped sum lags behind the integral, here by
    // about 63 m/s.
    EXPECT_NEAR(*c.Gap.Value, *c.ContinuousSpeed.Value - 11253.537109375, 1e-9);
    ASSERT_TRUE(c.GapPercent.Value);
    EXPECT_NEAR(*c.GapPercent.Value, 100.0 * *c.Gap.Value / *c.ContinuousSpeed.Value, 1e-9);
    ASSERT_TRUE(c.ExactCount.Value);
    // The continuous ship needs 976.09 portions, and exact arithmetic in whole portions also first
    // passes the target at 977.
    EXPECT_EQ(*c.ExactCount.Value, 977);
}

// Single precision takes 9763 ejections where exact arithmetic takes 9762.
TEST(Comparison, ExactCountSeparatesRoundingFromDiscreteness) {
    const EjectionInput in{1000, 0, 0.1f, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    // Fixes the single-precision count first; otherwise the difference from 9762 below would prove
    // nothing about rounding.
    ASSERT_EQ(outcome.state.EjectionCount, 9763);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactCount.Value);
    EXPECT_EQ(*c.ExactCount.Value, 9762);
}

// The exact sum against a compensated long-double loop over the same terms.
long double LongDoubleSum(const EjectionInput& in, std::int64_t n) {
    long double sum = in.StartSpeed;
    // Holds the rounding error of the latest addition, which is taken off the next term. This
    // keeps the error from growing with the number of terms.
    long double carried = 0;
    const long double product = static_cast<long double>(in.GasSpeed) * in.PortionMass;
    for (std::int64_t k = 0; k < n; ++k) {
        // The mass is computed afresh from k, not by repeated subtraction, so its rounding errors
        // do not pile up over millions of terms.
        const long double term = product / (in.ShipMass - static_cast<long double>(k) * in.PortionMass) - carried;
        const long double next = sum + term;
        // Algebraically this is zero; in floating point it is what the addition lost. The order of
        // the two subtractions must stay, and a build that lets the compiler reassociate them
        // would undo the compensation.
        carried = (next - sum) - term;
        sum = next;
    }
    return sum;
}

class ExactSums : public ::testing::TestWithParam<EjectionInput> {};

TEST_P(ExactSums, MatchLongDoubleReference) {
    const EjectionInput in = GetParam();
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactSpeed.Value);
    // The tolerance scales with the sum of the absolute terms and not with the result, which could
    // be small if terms cancelled. With a start and gas speed of 0 it is 0 as well, so the result
    // must then match exactly.
    long double magnitude = std::abs(static_cast<long double>(in.StartSpeed));
    for (std::int64_t k = 0; k < outcome.state.EjectionCount; ++k) {
        magnitude += std::abs(static_cast<long double>(in.GasSpeed) * in.PortionMass /
                              (in.ShipMass - static_cast<long double>(k) * in.PortionMass));
    }
    EXPECT_NEAR(*c.ExactSpeed.Value, static_cast<double>(LongDoubleSum(in, outcome.state.EjectionCount)),
                1e-12 * static_cast<double>(magnitude));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExactSums, ::testing::Values(
    EjectionInput{1000, 0, 1, 3000}, EjectionInput{1000, 0, 0.1f, 3000}, EjectionInput{50000, 0, 1, 3000},
    EjectionInput{20000, 500, 10, 4000}, EjectionInput{1000, 0, 3, 0}, EjectionInput{100, 0, 10, 1000},
    // 16 million terms.
    EjectionInput{16777216, 0, 1, 3000}));

struct AbsenceCase {
    const char* name;
    EjectionInput input;
    float target;
    // An empty entry means the value must exist. The rows fill these by position, so their order
    // here is part of the table.
    std::optional<Absence> continuousSpeed, exactSpeed, exactCount, targetMass, portions, gap, gapPercent;
};

void PrintTo(const AbsenceCase& c, std::ostream* out) { *out << c.name; }

class Absences : public ::testing::TestWithParam<AbsenceCase> {};

// Every value that does not exist says why, and none is NaN.
TEST_P(Absences, SayWhy) {
    const AbsenceCase& c = GetParam();
    const auto outcome = RunEjections(c.input, c.target);
    const RocketComparison r = CompareWithRocketEquation(c.input, c.target, outcome);
    // Generic because the exact count is an integer quantity while others are doubles. A fatal
    // assertion inside leaves just the lambda, so the remaining values are still checked.
    const auto check = [](const char* what, const auto& q, std::optional<Absence> expected) {
        SCOPED_TRACE(what);
        if (expected) {
            EXPECT_FALSE(q.Value.has_value());
            EXPECT_EQ(q.Why, *expected);
        } else {
            ASSERT_TRUE(q.Value.has_value());
            EXPECT_FALSE(std::isnan(static_cast<double>(*q.Value)));
        }
    };
    check("continuous speed", r.ContinuousSpeed, c.continuousSpeed);
    check("exact speed", r.ExactSpeed, c.exactSpeed);
    check("exact count", r.ExactCount, c.exactCount);
    check("target mass", r.ContinuousTargetMass, c.targetMass);
    check("portions", r.ContinuousPortions, c.portions);
    check("gap", r.Gap, c.gap);
    check("gap percent", r.GapPercent, c.gapPercent);
}

constexpr std::optional<Absence> Exists = std::nullopt;

// In mass_reaches_zero the ten gains 1000·10/(100 − 10k) add up to about 2929 m/s and the next
// would divide by zero, so the exact speed exists but the target is never passed. In no_portion
// the ship stays at its start mass: the speed and gap exist, the gain is zero, and the number of
// portions would be a division by zero.
INSTANTIATE_TEST_SUITE_P(Rows, Absences, ::testing::Values(
    AbsenceCase{"textbook", {1000, 0, 1, 3000}, EscapeSpeed, Exists, Exists, Exists, Exists, Exists, Exists, Exists},
    AbsenceCase{"zero_gas_speed", {1000, 0, 1, 0}, EscapeSpeed, Absence::MassRatioNotPositive, Exists,
                Absence::ZeroGasSpeed, Absence::ZeroGasSpeed, Absence::ZeroGasSpeed, Absence::MassRatioNotPositive,
                Absence::MassRatioNotPositive},
    AbsenceCase{"zero_gas_speed_mass_misses_zero", {1000, 0, 3, 0}, EscapeSpeed, Absence::MassRatioNotPositive, Exists,
                Absence::ZeroGasSpeed, Absence::ZeroGasSpeed, Absence::ZeroGasSpeed, Absence::MassRatioNotPositive,
                Absence::MassRatioNotPositive},
    AbsenceCase{"mass_reaches_zero", {100, 0, 10, 1000}, EscapeSpeed, Absence::MassRatioNotPositive, Exists,
                Absence::NeverPasses, Exists, Exists, Absence::MassRatioNotPositive, Absence::MassRatioNotPositive},
    AbsenceCase{"start_above_target", {1000, 12000, 1, 3000}, EscapeSpeed, Exists, Exists, Exists,
                Absence::StartAboveTarget, Absence::StartAboveTarget, Exists, Absence::NoSpeedGain},
    AbsenceCase{"infinite_ship_mass", {Inf, 0, 1, 3000}, OrbitalSpeed, Absence::NotFinite, Absence::NotFinite,
                Absence::NotFinite, Absence::NotFinite, Absence::NotFinite, Absence::NotFinite, Absence::NotFinite},
    AbsenceCase{"infinite_gas_speed", {1000, 0, 1, Inf}, EscapeSpeed, Absence::NotFinite, Absence::NotFinite,
                Absence::NotFinite, Absence::NotFinite, Absence::NotFinite, Absence::NotFinite, Absence::NotFinite},
    AbsenceCase{"negative_ship_mass", {-1000, 0, 1, 3000}, EscapeSpeed, Exists, Exists, Absence::NeverPasses, Exists,
                Exists, Exists, Exists},
    AbsenceCase{"no_portion", {1000, 0, 0, 3000}, EscapeSpeed, Exists, Exists, Absence::NeverPasses, Exists,
                Absence::NotFinite, Exists, Absence::NoSpeedGain},
    // About 8.4 million portions would be needed at u = 1 for 17.9 m/s at most.
    AbsenceCase{"slow_gas", {16777215, 0, 2, 1}, EscapeSpeed, Absence::MassRatioNotPositive, Exists, Absence::NeverPasses,
                Exists, Exists, Absence::MassRatioNotPositive, Absence::MassRatioNotPositive}),
    [](const auto& info) { return std::string(info.param.name); });

// The continuous speed against V0 + u·ln(M0/M) in long double, over masses
// of every size and both signs, subnormals included: the engine's own
// logarithm must hold about one rounding of a double.
struct ContinuousCase {
    const char* name;
    EjectionInput input;
    std::vector<float> masses;
};

void PrintTo(const ContinuousCase& c, std::ostream* out) { *out << c.name; }

class ContinuousSpeeds : public ::testing::TestWithParam<ContinuousCase> {};

TEST_P(ContinuousSpeeds, MatchLongDoubleLogarithm) {
    const ContinuousCase& c = GetParam();
    std::vector<float> masses = c.masses;
    // And a spread of masses between M0 and the smallest listed.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        const double t = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        // A power of 1e-6 spreads the masses evenly on a logarithmic scale from M0 down to a
        // millionth of it, keeping its sign. From 1e-38 this reaches 1e-44, still above the
        // smallest subnormal, so no mass becomes zero.
        masses.push_back(static_cast<float>(c.input.ShipMass * std::pow(1e-6, t)));
    }
    for (const float mass : masses) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "M = " << mass);
        const Quantity<double> speed = ContinuousSpeedAt(c.input, mass);
        ASSERT_TRUE(speed.Value);
        // Divided in long double because the quotient can leave the float range: 3e38 over 1e-30
        // is 3e68. Two negative masses give a positive ratio, so the logarithm exists.
        const long double ratio = static_cast<long double>(c.input.ShipMass) / static_cast<long double>(mass);
        const long double expected =
            c.input.StartSpeed + static_cast<long double>(c.input.GasSpeed) * std::log(ratio);
        // A few roundings of u·ln(M0) and of V0.
        const double tolerance = 4e-16 * (std::abs(static_cast<double>(c.input.StartSpeed)) +
                                          std::abs(static_cast<double>(c.input.GasSpeed)) *
                                              (std::abs(std::log(std::abs(static_cast<double>(c.input.ShipMass)))) +
                                               std::abs(std::log(std::abs(static_cast<double>(mass)))) + 1.0));
        // For 1000 kg at M0 = 1000 and u = 3000, the tolerance is 4e-16 · 3000 · (6.91 + 6.91 +
        // 1), about 1.8e-11 m/s. The added 1 keeps it from vanishing for masses near 1, where the
        // logarithms do.
        EXPECT_NEAR(*speed.Value, static_cast<double>(expected), tolerance);
        // 1234.5 is exact in single precision, so subtracting it brings no error of its own and
        // the same tolerance serves.
        const Quantity<double> gap = ContinuousGapAt(c.input, mass, 1234.5f);
        ASSERT_TRUE(gap.Value);
        EXPECT_NEAR(*gap.Value, static_cast<double>(expected - 1234.5L), tolerance);
    }
    // At M0 itself the continuous ship has gained nothing, exactly.
    EXPECT_EQ(*ContinuousSpeedAt(c.input, c.input.ShipMass).Value, static_cast<double>(c.input.StartSpeed));
}

// The 16777215 kg entry lies next to its start mass: the two logarithms are near 16.6 each and
// differ by about 6e-8, which shows any error in either.
INSTANTIATE_TEST_SUITE_P(Masses, ContinuousSpeeds, ::testing::Values(
    ContinuousCase{"textbook", {1000, 0, 1, 3000}, {23, 999, 1000, 1e-3f, 1.0000001f}},
    ContinuousCase{"heavy_ship", {16777216, 500, 1, 4000}, {16777215, 1, 8388608}},
    ContinuousCase{"negative_masses", {-1000, 0, -1, 3000}, {-23, -999, -1e30f}},
    ContinuousCase{"subnormal_masses", {1e-38f, -100, 1e-45f, 10},
                   {std::numeric_limits<float>::denorm_min(), 1e-40f, 3e-39f}},
    ContinuousCase{"huge_masses", {3e38f, 7900, 1e30f, 1e30f}, {1e-30f, 1, 2.9e38f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Comparison, ContinuousValuesOutsideTheirDomain) {
    const EjectionInput in{1000, 0, 1, 3000};
    EXPECT_EQ(ContinuousSpeedAt(in, 0.0f).Why, Absence::MassRatioNotPositive);
    // Negative zero compares equal to zero and must be refused for the same reason, not treated as
    // a tiny negative mass.
    EXPECT_EQ(ContinuousSpeedAt(in, -0.0f).Why, Absence::MassRatioNotPositive);
    EXPECT_EQ(ContinuousSpeedAt(in, -5.0f).Why, Absence::MassRatioNotPositive);
    EXPECT_EQ(ContinuousSpeedAt(in, Inf).Why, Absence::NotFinite);
    // Here the ratio is 0 and not negative: a start mass of zero is outside the domain even though
    // the current mass is fine.
    EXPECT_EQ(ContinuousSpeedAt({0, 0, 1, 3000}, 5.0f).Why, Absence::MassRatioNotPositive);
    // The mass is valid, so the reason has to come from the speed alone.
    EXPECT_EQ(ContinuousGapAt(in, 23.0f, -Inf).Why, Absence::NotFinite);
    EXPECT_FALSE(ContinuousSpeedAt(in, -5.0f).Value);
}

// The count exact arithmetic needs, against a long-double loop over the
// same gains, where the count stays small enough for one.
class ExactCounts : public ::testing::TestWithParam<EjectionInput> {};

TEST_P(ExactCounts, MatchLongDoubleLoop) {
    const EjectionInput in = GetParam();
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    long double speed = in.StartSpeed;
    const long double product = static_cast<long double>(in.GasSpeed) * in.PortionMass;
    std::int64_t n = 0;
    // The target must be exceeded, not just met. The cap ends the loop for inputs that do not get
    // there, and also if the speed became NaN, which would never compare greater.
    while (!(speed > EscapeSpeed) && n < 10000000) {
        speed += product / (in.ShipMass - static_cast<long double>(n) * in.PortionMass);
        ++n;
    }
    // Separates a reference that ran into its cap from a real disagreement about the count.
    ASSERT_LT(n, 10000000) << "the reference loop did not pass the target";
    ASSERT_TRUE(c.ExactCount.Value);
    EXPECT_EQ(*c.ExactCount.Value, n);
}

// With a portion of 3 kg and u = -3000 the mass is 1 kg at k = 333 and -2 kg at k = 334, so the
// gain jumps from -9000 to +4500 m/s. An early stop at the falling part would miss the later
// crossing.
INSTANTIATE_TEST_SUITE_P(Inputs, ExactCounts, ::testing::Values(
    EjectionInput{1000, 0, 1, 3000}, EjectionInput{20000, 500, 10, 4000}, EjectionInput{50000, 0, 1, 3000},
    // The ship and the portions both negative: the textbook run mirrored.
    EjectionInput{-1000, 0, -1, 3000},
    // A negative gas speed: the speed falls until the mass passes zero, then
    // rises without bound, after some 85 000 ejections.
    EjectionInput{1000, 0, 3, -3000},
    // Adding mass with a negative gas speed: every gain positive.
    EjectionInput{1000, 0, -2, -3000}));

TEST(Comparison, ExactCountOfTinyPortionsComesFromTheClosedForm) {
    // The program cannot even take 1e-8 kg off 1000 kg; exact arithmetic passes
    // 11200 m/s after (1000 − 1000·e^(−11200/3000))/1e-8 ≈ 9.76e10 ejections.
    const EjectionInput in{1000, 0, 1e-8f, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    ASSERT_TRUE(c.ExactCount.Value);
    ASSERT_TRUE(c.ContinuousPortions.Value);
    // The stepped sum trails the integral by about half an ejection at the target, and rounding up
    // to a whole count adds less than one, so a difference of 2 is enough even near 1e11.
    EXPECT_NEAR(static_cast<double>(*c.ExactCount.Value), *c.ContinuousPortions.Value, 2.0);
}

// ---------------------------------------------------------------------------
// Convergence.

TEST(Convergence, RowsAreRunEjectionsWithHalvedPortions) {
    const EjectionInput in{1000, 0, 1, 3000};
    // The rows are computed on three threads and the handler may be called from any of them, so
    // the map needs a lock.
    std::mutex mutex;
    std::map<int, ConvergenceRow> rows;
    ASSERT_TRUE(RunConvergence(in, EscapeSpeed, 15, 3, {}, [&](const ConvergenceRow& row) {
        const std::lock_guard lock(mutex);
        rows.emplace(row.K, row);
    }));
    // K runs from 0 to 15 inclusive. The map keeps one row for a K, so a repeated row could not
    // make up for a missing one.
    ASSERT_EQ(rows.size(), 16u);
    for (const auto& [k, row] : rows) {
        SCOPED_TRACE("K = " + std::to_string(k));
        // Halving a float is exact here, so the portion must equal 2^-K with no tolerance.
        EXPECT_EQ(row.Portion, std::ldexp(1.0f, -k));
        const EjectionInput halved{1000, 0, row.Portion, 3000};
        EXPECT_TRUE(SameOutcome(row.Outcome, RunEjections(halved, EscapeSpeed)));
        const auto continuous = ContinuousSpeedAt(halved, row.Outcome.state.ShipMass);
        ASSERT_TRUE(row.ContinuousSpeed.Value);
        EXPECT_EQ(*row.ContinuousSpeed.Value, *continuous.Value);
        ASSERT_TRUE(row.Gap.Value);
        // The row must come from the same function with the same arguments, so the doubles are
        // identical; the line below checks the gap against its definition and allows for rounding.
        EXPECT_EQ(*row.Gap.Value, *ContinuousGapAt(halved, row.Outcome.state.ShipMass, row.Outcome.state.Speed).Value);
        EXPECT_NEAR(*row.Gap.Value, *continuous.Value - row.Outcome.state.Speed, 1e-9);
    }
    // m/2^10 puts the program above the continuous ship.
    EXPECT_NEAR(*rows.at(10).Gap.Value, -0.13, 0.01);
    // From m/2^15 on the runs never reach the target.
    EXPECT_FALSE(rows.at(14).Outcome.fault);
    // Floats just below 1000 are 2^-14 apart. A portion of 2^-15 is half of that, and the tie
    // rounds back to 1000, so the ship's mass does not move; at K = 14 a portion is one full
    // spacing and still counts.
    EXPECT_EQ(rows.at(15).Outcome.fault, CalcFault::TargetUnreachable);
}

TEST_P(Stops, ConvergenceWhenCancelledFromTheFirstRow) {
    // Rows of some 8 million steps each: the stop must come long before the end.
    const EjectionInput in{1000, 0, 3.0517578125e-05f, 3000};
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        // A new request for each thread count, since the one before has already been made.
        StopRequest stop(GetParam());
        std::atomic<int> rows{0};
        const bool complete = RunConvergence(in, EscapeSpeed, 20, threads, stop.cancellation(), [&](const ConvergenceRow&) {
            ++rows;
            // With four threads, several rows may finish before the stop takes hold, so the
            // request can be made more than once and the counter is atomic.
            stop.Request();
        });
        EXPECT_FALSE(complete);
        // K up to 20 would give 21 rows; fewer shows that the work was cut short and not just
        // reported as incomplete.
        EXPECT_LT(rows.load(), 21);
    }
}

TEST(Convergence, EveryCoreByDefaultAndAHandlersErrorReachesTheCaller) {
    std::atomic<int> rows{0};
    // A thread count of 0 is a valid request, not an error, and must still deliver the rows for K
    // = 0 to 6, seven in all.
    EXPECT_TRUE(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 6, 0, {}, [&](const ConvergenceRow&) { ++rows; }));
    EXPECT_EQ(rows.load(), 7);
#if defined(__cpp_exceptions)
    // An exception that leaves a thread's function ends the program, so one thrown by the handler
    // has to be carried from the worker to the calling thread with its type kept.
    EXPECT_THROW(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 6, 2, {},
                                [](const ConvergenceRow&) { throw std::runtime_error("handler"); }),
                 std::runtime_error);
#endif
}

#if defined(__cpp_exceptions)
TEST(Convergence, RefusesKPast20) {
    // 21 is the first K refused; the cancellation test above starts its work with 20.
    EXPECT_THROW(RunConvergence({1000, 0, 1, 3000}, EscapeSpeed, 21, 1, {}, [](const ConvergenceRow&) {}),
                 std::invalid_argument);
}
#endif

}  // namespace
}  // namespace zarvel
