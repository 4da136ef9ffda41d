// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pinned runs' rules: five at most, the oldest giving way to a sixth in
// its slot, a run pinned again changing nothing, and an unpin freeing a slot
// without moving the colours of the others.

#include "calc/pinned_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zarvel {
namespace {

// Run n: the textbook run with a portion of n kg (NaN for n < 0).
RunKey Key(int n) {
    const float portion = n < 0 ? std::nanf("") : static_cast<float>(n);
    return {{1000.0f, 0.0f, portion, 3000.0f}, EscapeSpeed};
}

// One step: pin run n (n > 0 or NaN for n < 0), unpin the one at `index` (Unpin), or unpin all.
struct Step {
    enum Kind { PinRun, Unpin, UnpinAll } kind;
    int value;
};

Step PinRun(int n) { return {Step::PinRun, n}; }
Step Unpin(int index) { return {Step::Unpin, index}; }
Step UnpinAll() { return {Step::UnpinAll, 0}; }

struct PinCase {
    const char* name;
    std::vector<Step> steps;
    PinResult lastPin;                              // what the last pin among the steps did
    std::vector<std::pair<int, std::size_t>> kept;  // run and slot, oldest first
};

void PrintTo(const PinCase& row, std::ostream* out) { *out << row.name; }

class PinRules : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinRules, KeepWhatTheyShould) {
    const auto& row = GetParam();
    PinnedRuns<int> pins;
    PinResult last{};
    for (const auto& step : row.steps) {
        switch (step.kind) {
        case Step::PinRun:
            last = pins.Add(Key(step.value), std::make_shared<const int>(step.value));
            break;
        case Step::Unpin:
            EXPECT_TRUE(pins.RemoveAt(static_cast<std::size_t>(step.value)));
            break;
        case Step::UnpinAll:
            pins.Clear();
            break;
        }
    }
    EXPECT_EQ(last, row.lastPin);
    ASSERT_EQ(pins.size(), row.kept.size());
    for (std::size_t i = 0; i < row.kept.size(); ++i) {
        const auto& pin = pins.pins()[i];
        EXPECT_EQ(*pin.run, row.kept[i].first) << i;
        EXPECT_TRUE(pin.key == Key(row.kept[i].first)) << i;
        EXPECT_EQ(pin.slot, row.kept[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PinRules,
    ::testing::Values(
        PinCase{"OneRun", {PinRun(1)}, PinResult::Added, {{1, 0}}},
        PinCase{"FiveRunsInTheirOrder",
                {PinRun(1), PinRun(2), PinRun(3), PinRun(4), PinRun(5)},
                PinResult::Added,
                {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        // The sixth takes the place and the colour of the oldest.
        PinCase{"SixthReplacesTheOldest",
                {PinRun(1), PinRun(2), PinRun(3), PinRun(4), PinRun(5), PinRun(6)},
                PinResult::ReplacedOldest,
                {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 0}}},
        PinCase{"SeventhReplacesTheNextOldest",
                {PinRun(1), PinRun(2), PinRun(3), PinRun(4), PinRun(5), PinRun(6), PinRun(7)},
                PinResult::ReplacedOldest,
                {{3, 2}, {4, 3}, {5, 4}, {6, 0}, {7, 1}}},
        PinCase{
            "PinnedAgainChangesNothing", {PinRun(1), PinRun(2), PinRun(1)}, PinResult::AlreadyPinned, {{1, 0}, {2, 1}}},
        // A full list pinned again with one of its own drops nothing.
        PinCase{"PinnedAgainWhenFull",
                {PinRun(1), PinRun(2), PinRun(3), PinRun(4), PinRun(5), PinRun(3)},
                PinResult::AlreadyPinned,
                {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        PinCase{"NotANumberIsTheSameRunAgain", {PinRun(-1), PinRun(-1)}, PinResult::AlreadyPinned, {{-1, 0}}},
        PinCase{"NotANumberIsNotANumber", {PinRun(-1), PinRun(1)}, PinResult::Added, {{-1, 0}, {1, 1}}},
        // An unpin frees its slot for the next pin; the others keep theirs.
        PinCase{"UnpinFreesItsSlot",
                {PinRun(1), PinRun(2), PinRun(3), Unpin(1), PinRun(4)},
                PinResult::Added,
                {{1, 0}, {3, 2}, {4, 1}}},
        PinCase{
            "UnpinnedRunPinsAgain", {PinRun(1), PinRun(2), Unpin(0), PinRun(1)}, PinResult::Added, {{2, 1}, {1, 0}}},
        PinCase{"UnpinAllStartsAfresh", {PinRun(1), PinRun(2), UnpinAll(), PinRun(2)}, PinResult::Added, {{2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinRules, TargetTellsRunsApart) {
    PinnedRuns<int> pins;
    EXPECT_EQ(pins.Add({Key(1).input, EscapeSpeed}, std::make_shared<const int>(1)), PinResult::Added);
    EXPECT_EQ(pins.Add({Key(1).input, OrbitalSpeed}, std::make_shared<const int>(2)), PinResult::Added);
    EXPECT_EQ(pins.size(), 2u);
}

// −0 reads and runs as 0: pinned again, it is the same run.
TEST(PinRules, NegativeZeroIsZero) {
    PinnedRuns<int> pins;
    pins.Add({{1000.0f, 0.0f, 1.0f, 3000.0f}, EscapeSpeed}, std::make_shared<const int>(1));
    EXPECT_EQ(pins.Add({{1000.0f, -0.0f, 1.0f, 3000.0f}, EscapeSpeed}, std::make_shared<const int>(2)),
              PinResult::AlreadyPinned);
}

TEST(PinRules, UnpinPastTheEndChangesNothing) {
    PinnedRuns<int> pins;
    pins.Add(Key(1), std::make_shared<const int>(1));
    EXPECT_FALSE(pins.RemoveAt(1));
    EXPECT_EQ(pins.size(), 1u);
}

// The list shares the run it is given rather than copying it.
TEST(PinRules, SharesTheRun) {
    PinnedRuns<int> pins;
    auto run = std::make_shared<const int>(1);
    pins.Add(Key(1), run);
    EXPECT_EQ(pins.pins()[0].run.get(), run.get());
    EXPECT_EQ(run.use_count(), 2);
}

}  // namespace
}  // namespace zarvel
