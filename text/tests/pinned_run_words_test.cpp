// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pinned runs in words: each named by what differs from the run on show,
// as the legend and the table read it, and its row in the table.

#include "text/pinned_run_words.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "calc/rocket_comparison.h"

namespace zarvel {
namespace {

constexpr EjectionInput Textbook{1000.0f, 0.0f, 1.0f, 3000.0f};

struct NameCase {
    const char* name;
    EjectionInput pinned;
    float pinnedTarget;
    const char* expected;
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class DifferenceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DifferenceName, AgainstTheTextbookRun) {
    const auto& [name, pinned, pinnedTarget, expected] = GetParam();
    EXPECT_EQ(RunDifferenceName(pinned, pinnedTarget, Textbook, EscapeSpeed), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DifferenceName,
    ::testing::Values(NameCase{"Portion", {1000.0f, 0.0f, 10.0f, 3000.0f}, EscapeSpeed, "m = 10 кг"},
                      NameCase{"ShipMass", {2000.0f, 0.0f, 1.0f, 3000.0f}, EscapeSpeed, "M0 = 2000 кг"},
                      NameCase{"NegativeStartSpeed", {1000.0f, -5.0f, 1.0f, 3000.0f}, EscapeSpeed, "V0 = −5 м/с"},
                      NameCase{"FractionalGasSpeed", {1000.0f, 0.0f, 1.0f, 2000.5f}, EscapeSpeed, "u = 2000.5 м/с"},
                      // Two fields in the order of the inputs, whatever their order of change.
                      NameCase{"TwoFields", {1000.0f, 0.0f, 0.5f, 2000.0f}, EscapeSpeed, "m = 0.5 кг, u = 2000 м/с"},
                      NameCase{"Everything",
                               {2.0f, 3.0f, 4.0f, 5.0f},
                               OrbitalSpeed,
                               "M0 = 2 кг, V0 = 3 м/с, m = 4 кг, u = 5 м/с, цель = 7900 м/с"},
                      NameCase{"TargetOnly", Textbook, OrbitalSpeed, "цель = 7900 м/с"},
                      NameCase{"Nothing", Textbook, EscapeSpeed, "тот же расчёт"},
                      // Told apart as the pins are: −0 reads and runs as 0, a NaN is a NaN.
                      NameCase{"NegativeZero", {1000.0f, -0.0f, 1.0f, 3000.0f}, EscapeSpeed, "тот же расчёт"},
                      NameCase{"NotANumber",
                               {1000.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 3000.0f},
                               EscapeSpeed,
                               "m = не число кг"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinnedRunRow, ReadsAsTheTableShowsIt) {
    const EjectionInput input{1000.0f, 0.0f, 1.0f, 3000.0f};
    const auto outcome = RunEjections(input, EscapeSpeed);
    const auto row = PinnedRunRow("m = 1 кг", input, outcome, CompareWithRocketEquation(input, EscapeSpeed, outcome));
    EXPECT_EQ(row[PinnedRunColumn::Name], "m = 1 кг");
    EXPECT_EQ(row[PinnedRunColumn::Inputs], "1000; 0; 1; 3000");
    EXPECT_EQ(row[PinnedRunColumn::Count], "977");
    EXPECT_EQ(row[PinnedRunColumn::Speed], "11\u202F253.537");
    EXPECT_EQ(row[PinnedRunColumn::Gap], "63.2461");
}

// A run that stops with a fault has no gap, and says why.
TEST(PinnedRunRow, StoppedRunSaysWhyThereIsNoGap) {
    const EjectionInput input{8.0f, 1.0f, 4.0f, 8.0f};
    const auto outcome = RunEjections(input, EscapeSpeed);
    const auto row = PinnedRunRow("x", input, outcome, CompareWithRocketEquation(input, EscapeSpeed, outcome));
    EXPECT_EQ(row[PinnedRunColumn::Count], "2");
    EXPECT_EQ(row[PinnedRunColumn::Speed], "13");
    EXPECT_EQ(row[PinnedRunColumn::Gap].rfind("нет: ", 0), 0u) << row[PinnedRunColumn::Gap];
}

// A pin that changes what is kept, or changes nothing, says so; a plain one is silent.
TEST(PinResultWords, SayWhatChanged) {
    EXPECT_EQ(PinResultWords(PinResult::Added), "");
    EXPECT_EQ(PinResultWords(PinResult::ReplacedOldest), "Закреплено не больше пяти расчётов: самый старый откреплён.");
    EXPECT_EQ(PinResultWords(PinResult::AlreadyPinned), "Этот расчёт уже закреплён.");
}

}  // namespace
}  // namespace zarvel
