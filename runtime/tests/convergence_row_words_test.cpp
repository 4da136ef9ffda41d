// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A convergence row reads as the study's series shows it: singles in the
// form's number text, the count grouped, the real numbers to their digits,
// and a value that does not exist says why.
#include "runtime/convergence_row_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zarvel {
namespace {

// The continuous speed and the gap of a ship whose mass is gone.
constexpr std::string_view Absent =
    "нет: отношение масс M0/\u2060M не больше нуля (масса равна нулю или другого знака), и ln(M0/\u2060M) не существует";

struct RowCase {
    std::string_view name;
    EjectionInput input;
    int k;
    std::array<std::string_view, ConvergenceColumnCount> words;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.name; }

class ConvergenceWordsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ConvergenceWordsTest, WordsEachColumn) {
    const RowCase& c = GetParam();
    ConvergenceRowRun run(c.input, EscapeSpeed, c.k);
    while (!run.Advance(1 << 20)) {
    }
    const auto words = ConvergenceRowWords(run.row());
    for (std::size_t column = 0; column < words.size(); ++column) {
        EXPECT_EQ(words[column], c.words[column]) << ConvergenceColumnCaptions[column];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConvergenceWordsTest,
    ::testing::Values(RowCase{"textbook",
                              {1000.0f, 0.0f, 1.0f, 3000.0f},
                              0,
                              {"0", "1", "цель достигнута", "977", "11253.537", "23", "11316.7832", "63.2461"}},
                      // Eight halvings: the portion 1/256 and a count grouped by three.
                      RowCase{"halved",
                              {1000.0f, 0.0f, 1.0f, 3000.0f},
                              8,
                              {"8", "0.00390625", "цель достигнута", "249\u202F879", "11200.084", "23.910156",
                               "11200.3559", "0.271903"}},
                      RowCase{"no gas speed",
                              {1000.0f, 0.0f, 1.0f, 0.0f},
                              0,
                              {"0", "1", "недопустимая операция", "1000", "0", "0", Absent, Absent}}),
    [](const auto& info) {
        std::string name(info.param.name);
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace zarvel
