// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sentence under the convergence chart names the portion from which
// single precision decides, and claims the halving only where it shows.
#include "text/convergence_words.h"

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace zarvel {
namespace {

std::vector<ConvergenceRow> Series(const EjectionInput& input, int maxK) {
    std::mutex mutex;
    std::vector<ConvergenceRow> rows;
    RunConvergence(input, EscapeSpeed, maxK, 0, {}, [&](const ConvergenceRow& row) {
        const std::lock_guard lock(mutex);
        rows.push_back(row);
    });
    return rows;
}

struct VerdictCase {
    const char* name;
    EjectionInput input;
    int maxK;
    std::vector<std::string> phrases;  // each must be in the sentence
    std::vector<std::string> absent;   // none may be
};

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, NamesWhatTheRowsShow) {
    const VerdictCase& c = GetParam();
    const std::string sentence = ConvergenceVerdict(Series(c.input, c.maxK));
    for (const std::string& phrase : c.phrases) EXPECT_NE(sentence.find(phrase), std::string::npos) << sentence;
    for (const std::string& phrase : c.absent) EXPECT_EQ(sentence.find(phrase), std::string::npos) << sentence;
    // One sentence on one line.
    EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find(". "), std::string::npos) << sentence;
    EXPECT_EQ(sentence.back(), '.');
}

const std::string Halving = "вдвое меньшие порции дают примерно вдвое меньшую разность";
const std::string Threshold = "больше чем на 10\u00A0%";

INSTANTIATE_TEST_SUITE_P(
    Series, Verdict,
    ::testing::Values(
        // m/2^8: the program's 0.272 m/s against exact arithmetic's 0.239.
        VerdictCase{"TextbookFromK8",
                    {1000, 0, 1, 3000},
                    12,
                    {"Первая строка, где сказывается одинарная точность, — порция 0.00390625\u00A0кг "
                     "(K\u00A0=\u00A08)",
                     "(0.272\u00A0м/\u2060с)", "(0.239\u00A0м/\u2060с) " + Threshold,
                     "в точной арифметике " + Halving + " во всём ряду"},
                    // The row says what it shows, no more: no claim that precision alone decides.
                    {"шага чисел", "а не размер порции", "десятую", "разниц"}},
        VerdictCase{"TextbookBeforeK8",
                    {1000, 0, 1, 3000},
                    7,
                    {"Ни в одной строке", "не больше чем на 10\u00A0%", Halving},
                    {"Первая строка", "разниц"}},
        // Tenth portions stray at once, from m/2.
        VerdictCase{"TenthPortionsFromK1", {1000, 0, 0.1f, 3000}, 4, {"порция 0.05\u00A0кг (K\u00A0=\u00A01)"}, {}},
        // The start already past the target: no row ejects, and the tiny
        // portions' marks say nothing, since nothing was computed.
        VerdictCase{"StartPastTheTarget",
                    {1000, 20000, 1, 3000},
                    20,
                    {"Ни в одной строке ряда нет ни одного выброса: скорость на старте уже больше целевой."},
                    {"точност", "K\u00A0="}},
        // One portion twice the ship: exact arithmetic never passes, nothing to compare.
        VerdictCase{"NoExactArithmetic",
                    {1000, 0, 2000, 3000},
                    3,
                    {"Точного счёта для этих порций нет: при точном счёте масса корабля кончается"},
                    {Halving}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Verdict, NamesThePortionBelowTheSpacing) {
    // A row whose gap follows exact arithmetic but whose portion the mass can no
    // longer take off: the spacing is the reason given.
    std::vector<ConvergenceRow> rows = Series({1000, 0, 1, 3000}, 2);
    rows[1].Marks.PortionBelowSpacing = true;
    const std::string sentence = ConvergenceVerdict(rows);
    EXPECT_NE(sentence.find("(K\u00A0=\u00A0" + std::to_string(rows[1].K) + ")"), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("не больше половины шага чисел одинарной точности"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("отличается от разности"), std::string::npos) << sentence;
}

TEST(Verdict, NothingForNoRows) { EXPECT_EQ(ConvergenceVerdict({}), ""); }

}  // namespace
}  // namespace zarvel
