// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lines above a saved or printed chart: the program and its target, the
// four inputs, how the run ended and what the chart shows.
#include "text/chart_title_block.h"

#include <gtest/gtest.h>

#include <string>

#include "text/messages.h"

namespace zarvel {
namespace {

// `name` also ends the test's name, so it must be unique and made of letters, digits and
// underscores. `target` is in metres per second and goes both to the run and to the heading.
struct TitleCase {
    const char* name;
    EjectionInput input;
    float target;
    std::string_view caption;
    ChartTitleBlock expected;  // an empty outcome: the main window's explanation of the fault
};

std::ostream& operator<<(std::ostream& out, const TitleCase& c) { return out << c.name; }

class ChartTitleBlockTest : public ::testing::TestWithParam<TitleCase> {};

// The run is really calculated, not given as a ready outcome, so these cases also fail when the
// calculation's count, speed or mass changes. The four lines are compared one by one with
// EXPECT_EQ, so that one mismatch does not hide the others.
TEST_P(ChartTitleBlockTest, SaysProgramInputsOutcomeAndView) {
    const auto& c = GetParam();
    const auto outcome = RunEjections(c.input, c.target);
    const auto block = ChartTitleBlockOf(c.input, c.target, outcome, c.caption);
    EXPECT_EQ(block.heading, c.expected.heading);
    EXPECT_EQ(block.inputs, c.expected.inputs);
    // An empty expected outcome does not mean an empty line: the text must then equal
    // DescribeFault's for the same run and target.
    EXPECT_EQ(block.outcome,
              c.expected.outcome.empty() ? DescribeFault(c.input, outcome, c.target) : c.expected.outcome);
    EXPECT_EQ(block.shows, c.expected.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ChartTitleBlockTest,
    ::testing::Values(
        TitleCase{"TextbookEscape",
                  {1000, 0, 1, 3000},
                  EscapeSpeed,
                  "Скорость по номеру выброса",
                  {"zarvel2: вторая космическая скорость, цель 11\u202F200\u00A0м/\u2060с",
                   "M0 = 1000\u00A0кг, V0 = 0\u00A0м/\u2060с, m = 1\u00A0кг, u = 3000\u00A0м/\u2060с.",
                   "Цель пройдена после 977 выбросов: скорость 11\u202F253.537\u00A0м/\u2060с, масса 23\u00A0кг.",
                   "На графике: скорость по номеру выброса."}},
        TitleCase{"OrbitWithNegativeStart",
                  {1000, -5, 1, 3000},
                  OrbitalSpeed,
                  ConvergenceChartCaption,
                  {"zarvel: первая космическая скорость, цель 7900\u00A0м/\u2060с",
                   "M0 = 1000\u00A0кг, V0 = −5\u00A0м/\u2060с, m = 1\u00A0кг, u = 3000\u00A0м/\u2060с.",
                   "Цель пройдена после 929 выбросов: скорость 7910.647\u00A0м/\u2060с, масса 71\u00A0кг.",
                   "На графике: разность непрерывной скорости и скорости программы по размеру порции m/2^K."}},
        TitleCase{"OtherTargetNamedBySpeedOnly",
                  {1000, 0, 0.1f, 3000},
                  5000.0f,
                  "ln(M0/M)",
                  {"Zarvel: цель 5000\u00A0м/\u2060с",
                   "M0 = 1000\u00A0кг, V0 = 0\u00A0м/\u2060с, m = 0.1\u00A0кг, u = 3000\u00A0м/\u2060с.",
                   "Цель пройдена после 8113 выбросов: скорость 5000.8726\u00A0м/\u2060с, масса 188.79944\u00A0кг.",
                   "На графике: ln(M0/M)."}},
        // The reason the run stopped, in the main window's words, which its own tests pin.
        TitleCase{"FaultGivesTheReason",
                  {100, 0, 10, 1000},
                  EscapeSpeed,
                  "Скорость по номеру выброса",
                  {"zarvel2: вторая космическая скорость, цель 11\u202F200\u00A0м/\u2060с",
                   "M0 = 100\u00A0кг, V0 = 0\u00A0м/\u2060с, m = 10\u00A0кг, u = 1000\u00A0м/\u2060с.", "",
                   "На графике: скорость по номеру выброса."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
