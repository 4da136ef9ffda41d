// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run, a recording and a convergence row advanced in slices end at the
// very bits of their one-call forms, however the slices cut the blocks.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/tests/state_checks.h"

namespace zarvel {
namespace {

// Each calculation is done twice, once by its one-call form as the reference and once by repeated
// Advance calls on a stepwise object, and the two results are compared by their bits. EjectionRun,
// Recorder and ConvergenceRowRun share one protocol: Advance(n) returns false while work is left
// and true once it has ended, and Finish or row may be called only after that. The parameterized
// tests take their inputs and slice sizes from one table. The plain tests cover zero and negative
// steps, results asked for too early, and the rows of a convergence series.
constexpr float Inf = std::numeric_limits<float>::infinity();

struct SliceCase {
    const char* name;
    // Filled by position as start mass, start speed, portion and gas speed: {1000, 0, 1, 3000}
    // ejects portions of 1 from a mass of 1000 at rest.
    EjectionInput input;
    float target;
    std::vector<std::int64_t> slices;  // the steps a call
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SliceCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.name; }

// Most inputs end in some unusual way. Ten portions of 10 use up a mass of 100, and two portions
// of 1.8e38 make 3.6e38 of gas, more than a float can hold.
const SliceCase sliceCases[] = {
    {"textbook_escape", {1000, 0, 1, 3000}, EscapeSpeed, {1, 7, 1023, 1024, 1025, 4096}},
    {"small_portions_orbital", {50000, 0, 0.25f, 3000}, OrbitalSpeed, {1, 7, 4096, 100000}},
    // No gain at all (u = 0): the recording takes the pass over every speed.
    {"mass_settles_below_zero", {1000, 0, 3, 0}, EscapeSpeed, {4096, 999983}},
    {"falling_speed_to_zero_mass", {1000, 0, 1, -3000}, EscapeSpeed, {1, 7, 4096}},
    {"mass_reaches_zero", {100, 0, 10, 1000}, EscapeSpeed, {1, 7}},
    {"gas_mass_past_single_range", {3.4e38f, 11000, 1.8e38f, 300}, EscapeSpeed, {1, 7}},
    {"start_above_target", {1000, 12000, 1, 3000}, EscapeSpeed, {1, 7}},
    {"infinite_gas_speed", {1000, 0, 1, Inf}, EscapeSpeed, {1, 7}},
    // The slowest input known: 30 411 287 ejections, the target never reached.
    {"slowest", {16777215, 0, 2, 1}, EscapeSpeed, {4096, 1000003}},
};

class Slices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(Slices, RunEndsAtRunEjections) {
    const SliceCase& c = GetParam();
    const EjectionOutcome whole = RunEjections(c.input, c.target);
    std::vector<std::int64_t> slices = c.slices;
    // The largest possible slice has to finish every run in a single call.
    slices.push_back(std::numeric_limits<std::int64_t>::max());
    for (const std::int64_t slice : slices) {
        SCOPED_TRACE("slices of " + std::to_string(slice));
        EjectionRun run(c.input, c.target);
        std::int64_t calls = 0;
        while (!run.Advance(slice)) {
            ++calls;
            // A call that returns false has used up its whole slice. The 977 ejections of the
            // textbook run in slices of 7 give 139 such calls, up to 973, and the 140th ends the
            // run with the last 4.
            ASSERT_EQ(run.count(), calls * slice);
        }
        ASSERT_TRUE(run.Done());
        EXPECT_TRUE(SameOutcome(run.outcome(), whole));
        EXPECT_EQ(run.count(), whole.state.EjectionCount);
        // An ended run stays as it is.
        EXPECT_TRUE(run.Advance(slice));
        EXPECT_TRUE(SameOutcome(run.outcome(), whole));
    }
}

// Between two slices the run stands at the very state a walk hands out at
// that count: --every writes its rows from it.
TEST_P(Slices, StateIsTheWalksOwn) {
    const SliceCase& c = GetParam();
    for (const std::int64_t slice : c.slices) {
        SCOPED_TRACE("slices of " + std::to_string(slice));
        std::vector<EjectionState> expected;
        WalkEjections(c.input, c.target, [&](const EjectionState& state) {
            // Only the counts at which a slice can stop are kept: for 977 ejections and slices of
            // 7 these are 0, 7, … 973, 140 states in all.
            if (state.Count % slice == 0) expected.push_back(state);
            return true;
        });
        EjectionRun run(c.input, c.target);
        std::size_t at = 0;
        // Starting at -1 lets state 0 be compared too, before the first Advance. The state is read
        // before Done is asked, so the final state is also compared when its count is a multiple
        // of the slice.
        for (std::int64_t seen = -1;;) {
            const EjectionState state = run.state();
            // A slice that ends the run without a step leaves the state seen already.
            if (state.Count % slice == 0 && state.Count != seen) {
                seen = state.Count;
                ASSERT_LT(at, expected.size());
                const EjectionState& walked = expected[at++];
                ASSERT_EQ(state.Count, walked.Count);
                ASSERT_EQ(Bits(state.Speed), Bits(walked.Speed)) << "state " << state.Count;
                ASSERT_EQ(Bits(state.ShipMass), Bits(walked.ShipMass)) << "state " << state.Count;
                ASSERT_EQ(Bits(state.GasMass), Bits(walked.GasMass)) << "state " << state.Count;
            }
            if (run.Done()) break;
            run.Advance(slice);
        }
        // Without this, a run that ended early would pass, having matched only the first of the
        // walk's states.
        EXPECT_EQ(at, expected.size());
        // The ended run stands at its outcome's state.
        const EjectionState last = run.state();
        EXPECT_EQ(last.Count, run.outcome().state.EjectionCount);
        EXPECT_EQ(Bits(last.Speed), Bits(run.outcome().state.Speed));
        EXPECT_EQ(Bits(last.ShipMass), Bits(run.outcome().state.ShipMass));
    }
}

TEST_P(Slices, RecordingIsRecordsOwn) {
    const SliceCase& c = GetParam();
    const auto whole = RecordedRun::Record(c.input, c.target);
    ASSERT_TRUE(whole);
    for (const std::int64_t slice : c.slices) {
        SCOPED_TRACE("slices of " + std::to_string(slice));
        Recorder recorder(c.input, c.target);
        std::int64_t calls = 0;
        while (!recorder.Advance(slice)) {
            ++calls;
            // For the slowest input, slices of 1000003 give 30 unfinished calls, up to 30000090,
            // and the 31st records the rest. The odd size keeps most cuts off the edges of the
            // 1024-step blocks.
            ASSERT_EQ(recorder.count(), calls * slice);
        }
        EXPECT_EQ(recorder.count(), whole->count());
        // Finish is allowed here because the loop ends only when Advance has returned true.
        ExpectSameRecording(recorder.Finish(), *whole);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, Slices, ::testing::ValuesIn(sliceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Slices, NoStepsLeaveTheRunWhereItWas) {
    const EjectionInput in{1000, 0, 1, 3000};
    EjectionRun run(in, EscapeSpeed);
    Recorder recorder(in, EscapeSpeed);
    EXPECT_FALSE(run.Advance(0));
    EXPECT_FALSE(recorder.Advance(0));
    EXPECT_EQ(run.count(), 0);
    EXPECT_EQ(recorder.count(), 0);
    // The empty slice must not disturb what follows: nine full slices of 100 reach 900, and the
    // tenth takes the remaining 77.
    while (!run.Advance(100)) {
    }
    EXPECT_TRUE(SameOutcome(run.outcome(), RunEjections(in, EscapeSpeed)));
}

#if defined(__cpp_exceptions)
TEST(Slices, RefuseNegativeStepsAndAnUnfinishedRecording) {
    EjectionRun run({1000, 0, 1, 3000}, EscapeSpeed);
    EXPECT_THROW(run.Advance(-1), std::invalid_argument);
    Recorder recorder({1000, 0, 1, 3000}, EscapeSpeed);
    EXPECT_THROW(recorder.Advance(-1), std::invalid_argument);
    // The refused call leaves the recorder usable; ten steps of 977 are still too few for Finish.
    recorder.Advance(10);
    EXPECT_THROW(recorder.Finish(), std::logic_error);
    ConvergenceRowRun row({1000, 0, 1, 3000}, EscapeSpeed, 3);
    EXPECT_THROW(row.row(), std::logic_error);
    EXPECT_THROW(ConvergenceRowRun({1000, 0, 1, 3000}, EscapeSpeed, 21), std::invalid_argument);
}
#endif

// The series as a sequence of rows in slices gives RunConvergence's rows.
TEST(Slices, ConvergenceRowsAreTheSeriesOwn) {
    const EjectionInput in{1000, 0, 1, 3000};
    constexpr int MaxK = 15;
    std::mutex mutex;
    std::map<int, ConvergenceRow> rows;
    ASSERT_TRUE(RunConvergence(in, EscapeSpeed, MaxK, 0, {}, [&](const ConvergenceRow& row) {
        // The rows are keyed by K under a lock, so the test depends neither on the order in which
        // they arrive nor on the thread that delivers them.
        const std::lock_guard lock(mutex);
        rows.emplace(row.K, row);
    }));
    ASSERT_EQ(rows.size(), std::size_t{MaxK + 1});
    for (int k = 0; k <= MaxK; ++k) {
        // Slices of 7 for the short rows; the last rows run some 30 M steps.
        for (const std::int64_t slice : k <= 8 ? std::vector<std::int64_t>{7, 4096} : std::vector<std::int64_t>{4096}) {
            SCOPED_TRACE("K = " + std::to_string(k) + ", slices of " + std::to_string(slice));
            ConvergenceRowRun run(in, EscapeSpeed, k);
            while (!run.Advance(slice)) {
            }
            const ConvergenceRow row = run.row();
            const ConvergenceRow& expected = rows.at(k);
            EXPECT_EQ(row.K, k);
            EXPECT_EQ(Bits(row.Portion), Bits(expected.Portion));
            EXPECT_TRUE(SameOutcome(row.Outcome, expected.Outcome));
            // Both sides must agree on whether a value is present before either is dereferenced;
            // checking one side is then enough.
            ASSERT_EQ(row.ContinuousSpeed.Value.has_value(), expected.ContinuousSpeed.Value.has_value());
            if (row.ContinuousSpeed.Value) {
                EXPECT_EQ(Bits(*row.ContinuousSpeed.Value), Bits(*expected.ContinuousSpeed.Value));
            }
            ASSERT_EQ(row.Gap.Value.has_value(), expected.Gap.Value.has_value());
            if (row.Gap.Value) EXPECT_EQ(Bits(*row.Gap.Value), Bits(*expected.Gap.Value));
            // The exact pass, sliced with the row, and the marks.
            EXPECT_EQ(row.Exact.Count.Value, expected.Exact.Count.Value);
            // For this input the exact speed and gap must be present in every row, so an absence
            // on both sides fails as well.
            ASSERT_TRUE(row.Exact.Speed.Value && expected.Exact.Speed.Value);
            EXPECT_EQ(Bits(*row.Exact.Speed.Value), Bits(*expected.Exact.Speed.Value));
            ASSERT_TRUE(row.Exact.Gap.Value && expected.Exact.Gap.Value);
            EXPECT_EQ(Bits(*row.Exact.Gap.Value), Bits(*expected.Exact.Gap.Value));
            EXPECT_EQ(row.Marks, expected.Marks);
        }
    }
}

}  // namespace
}  // namespace zarvel
