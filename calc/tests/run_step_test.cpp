// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A step of a recorded run is the run's own: the states before and after it
// are those a walk from the start meets, bit for bit, at the start, in the
// middle and at the end of short and very long runs; there is no step before
// the first ejection or after the last, and moving never leaves the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/run_step.h"
#include "calc/tests/state_checks.h"

namespace zarvel {
namespace {

struct StepCase {
    const char* name;
    EjectionInput input;
    // The step asked for: its number, or, with fromEnd, the run's count plus it
    // (0 the last step, 1 the one past it).
    std::int64_t number;
    std::optional<double> gain;  // where it is a round number
    bool fromEnd;
    bool exists;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

constexpr EjectionInput Textbook{1000, 0, 1, 3000};
// 30 411 287 ejections, then nothing changes any more.
constexpr EjectionInput Unreachable{16777215, 0, 2, 1};

const StepCase stepCases[] = {
    {"textbook_first", Textbook, 1, 3.0, false, true},
    {"textbook_second", Textbook, 2, std::nullopt, false, true},
    {"textbook_last", Textbook, 0, std::nullopt, true, true},
    {"textbook_past_the_end", Textbook, 1, std::nullopt, true, false},
    {"textbook_before_the_first", Textbook, 0, std::nullopt, false, false},
    {"textbook_negative", Textbook, -5, std::nullopt, false, false},
    {"textbook_far_past_the_end", Textbook, std::numeric_limits<std::int64_t>::max(), std::nullopt, false, false},
    // 1, 5, 13 m/s at 8, 4, 0 kg: the gains 4 and 8 are exact.
    {"exact_small_first", {8, 1, 4, 8}, 1, 4.0, false, true},
    {"exact_small_second", {8, 1, 4, 8}, 2, 8.0, false, true},
    {"exact_small_past_the_end", {8, 1, 4, 8}, 3, std::nullopt, false, false},
    {"no_ejection_started_above_the_target", {1000, 12000, 1, 3000}, 1, std::nullopt, false, false},
    {"no_ejection_no_portion", {1000, 0, 0, 3000}, 1, std::nullopt, false, false},
    {"30M_near_the_end", Unreachable, -2, std::nullopt, true, true},
    {"30M_last", Unreachable, 0, std::nullopt, true, true},
    {"30M_past_the_end", Unreachable, 1, std::nullopt, true, false},
    {"30M_inside_a_block", Unreachable, 29'000'001, std::nullopt, false, true},
};

class RunSteps : public ::testing::TestWithParam<StepCase> {};

// The states of a run, stepped through from the start: the replay a step must match.
std::vector<EjectionState> Walked(const EjectionInput& input, std::int64_t from) {
    std::vector<EjectionState> states;
    WalkEjections(input, EscapeSpeed, [&](const EjectionState& state) {
        if (state.Count >= from) states.push_back(state);
        return true;
    });
    return states;
}

TEST_P(RunSteps, AreTheWalkedStates) {
    const StepCase& c = GetParam();
    const auto run = RecordedRun::Record(c.input, EscapeSpeed);
    ASSERT_TRUE(run.has_value());
    const std::int64_t number = c.fromEnd ? run->count() + c.number : c.number;
    const auto step = StepOfRun(*run, number);
    ASSERT_EQ(step.has_value(), c.exists) << "step " << number << " of " << run->count();
    if (!c.exists) return;

    const auto states = Walked(c.input, number - 1);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(step->Number, number);
    EXPECT_TRUE(SameState(step->Before, states[0]));
    EXPECT_TRUE(SameState(step->After, states[1]));
    // The speed after is the gain added to the speed before, rounded once.
    EXPECT_EQ(Bits(static_cast<float>(step->Gain + static_cast<double>(step->Before.Speed))), Bits(step->After.Speed));
    if (c.gain) EXPECT_EQ(Bits(step->Gain), Bits(*c.gain));
}

INSTANTIATE_TEST_SUITE_P(Steps, RunSteps, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    std::int64_t number, delta, count, expected;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Least = std::numeric_limits<std::int64_t>::min();

const MoveCase moveCases[] = {
    {"forward", 1, 1, 977, 2},
    {"back", 2, -1, 977, 1},
    {"no_step_past_the_last", 977, 1, 977, 977},
    {"no_step_before_the_first", 1, -1, 977, 1},
    {"jump_within", 100, 500, 977, 600},
    {"jump_past_the_end_stops_at_the_last", 900, 1000, 977, 977},
    {"jump_back_past_the_start_stops_at_the_first", 100, -1000, 977, 1},
    {"largest_jump_does_not_wrap", 5, Most, 30'411'287, 30'411'287},
    {"largest_jump_back_does_not_wrap", 5, Least, 30'411'287, 1},
    {"from_past_the_end_comes_back", 2000, -1, 977, 976},
    {"run_without_an_ejection", 0, 1, 0, 0},
    {"one_ejection", 1, 1, 1, 1},
};

class MovedSteps : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MovedSteps, StayWithinTheRun) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(MovedStep(c.number, c.delta, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedSteps, ::testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
