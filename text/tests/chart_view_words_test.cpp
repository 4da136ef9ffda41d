// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the chart's views: each view is offered under its own name,
// and its final state's label reads as the window shows it.

#include "text/chart_view_words.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace zarvel {
namespace {

TEST(ChartViewWords, EveryViewIsOfferedUnderItsOwnName) {
    std::set<std::string_view> choices;
    for (const auto& row : ChartViews) {
        const auto& words = ChartViewWordsOf(row.view);
        EXPECT_EQ(words.view, row.view);
        EXPECT_FALSE(words.keyAxis.empty());
        EXPECT_FALSE(words.valueAxis.empty());
        EXPECT_FALSE(words.program.empty());
        EXPECT_TRUE(choices.insert(words.choice).second) << words.choice;
    }
}

struct LabelCase {
    const char* name;
    ChartView view;
    EjectionState last;
    double value;
    const char* expected;
};

void PrintTo(const LabelCase& row, std::ostream* out) { *out << row.name; }

class FinalLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(FinalLabel, ReadsAsShown) {
    const auto& [name, view, last, value, expected] = GetParam();
    EXPECT_EQ(ChartViewWordsOf(view).finalLabel(last, value), expected);
}

// The speed views give the state's own speed whatever `value` is; the
// difference gives the gap to six digits, with the minus of the messages.
INSTANTIATE_TEST_SUITE_P(Views, FinalLabel,
                         ::testing::Values(LabelCase{"ByEjection",
                                                     ChartView::ByEjection,
                                                     {977, 11253.537f, 23.0f, 977.0f},
                                                     11253.537f,
                                                     "n = 977, V = 11\u202F253.537 м/с"},
                                           LabelCase{"ByLogMassGrouped",
                                                     ChartView::ByLogMass,
                                                     {18175651, 11200.001f, 1.0f, 2.0f},
                                                     11200.001f,
                                                     "n = 18\u202f175\u202f651, V = 11\u202F200.001 м/с"},
                                           LabelCase{"Difference",
                                                     ChartView::Difference,
                                                     {977, 11253.537f, 23.0f, 977.0f},
                                                     63.2849123,
                                                     "n = 977: 63.2849 м/с"},
                                           LabelCase{"NegativeDifference",
                                                     ChartView::Difference,
                                                     {30411287, 13.0f, 1.0f, 2.0f},
                                                     -0.000123456789,
                                                     "n = 30\u202f411\u202f287: −0.000123457 м/с"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
