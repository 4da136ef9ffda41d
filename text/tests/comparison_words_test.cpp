// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The comparison with the rocket equation in words: the study window's panel
// and the lines of `zarvel-calc --compare`, each with its own captions and
// digits, and "нет: …" wherever a value does not exist.
#include "text/comparison_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "text/messages.h"

namespace zarvel {
namespace {

// A line of the model's error: the panel's caption and value.
std::string ErrorLine(ComparisonRow row, const char* value) {
    // The caption is read from ComparisonCaptions, the panel's own table, so rewording it there
    // changes the expected command line too; only the value is spelled out by the case.
    return std::string(ComparisonCaptions[row]) + ": " + value;
}

// One run with its words in both places. A value that does not apply is an empty string in
// `panel`, whose rows are fixed, but has no entry in `lines`: NoShip fills one panel row, leaves
// nine empty and lists a single line.
struct ComparisonCase {
    // Becomes the end of the test's name through the generator that closes the suite, so it must
    // be unique there and hold no spaces.
    const char* name;
    // In braces the order is ship mass, start speed, portion, gas speed: {1000, 11138, 1, 3000}
    // starts at 11 138 m/s and throws 1 kg at a time at 3000 m/s.
    EjectionInput input;
    // Bare pointers are enough, as they point to literals or to constants that live as long as the
    // program. A row left out of the braces would be a null pointer, not an empty string, so the
    // cases write out their trailing "".
    std::array<const char*, ComparisonRowCount - 1> panel;  // every row but the explanation
    // Textbook has eleven lines against ten panel rows: the continuous ship's mass at the target
    // and its portions share one row in the panel but take two lines here.
    std::vector<std::string> lines;                         // every line but the explanation
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ComparisonCase& c) { return out << c.name; }

// Runs the real calculation for the case, so the expected words also pin the numbers behind them.
// GoogleTest builds a fresh fixture for each test, so neither test can disturb the other's
// results.
class ComparisonWordsTest : public ::testing::TestWithParam<ComparisonCase> {
protected:
    void SetUp() override {
        // The run comes first because the comparison takes its outcome. EscapeSpeed is the target,
        // 11 200 m/s in the expected words, and the same value has to reach the later calls, or
        // the words would describe another run.
        outcome_ = RunEjections(GetParam().input, EscapeSpeed);
        comparison_ = CompareWithRocketEquation(GetParam().input, EscapeSpeed, outcome_);
    }
    EjectionOutcome outcome_{};
    RocketComparison comparison_{};
};

TEST_P(ComparisonWordsTest, PanelValues) {
    const auto values = ComparisonPanelValues(GetParam().input, EscapeSpeed, outcome_, comparison_);
    // `row + 1` stops before the last row, the explanation, which `panel` has no place for; a new
    // row therefore has to go before it.
    for (std::size_t row = 0; row + 1 < ComparisonRowCount; ++row) {
        EXPECT_EQ(values[row], GetParam().panel[row]) << ComparisonCaptions[row];
    }
    // Only the passing on of the sentence is checked: the expected side calls ExplainGap with the
    // same arguments, so a change in its wording does not fail this test.
    EXPECT_EQ(values[ComparisonRow::Explanation], ExplainGap(GetParam().input, EscapeSpeed, outcome_, comparison_));
}

TEST_P(ComparisonWordsTest, CommandLineLines) {
    auto lines = ComparisonLines(GetParam().input, EscapeSpeed, outcome_, comparison_);
    // ASSERT, not EXPECT: the expected size is at least one, so going past this line proves there
    // is a last element for back() and pop_back(), which are undefined on an empty vector.
    ASSERT_EQ(lines.size(), GetParam().lines.size() + 1);
    EXPECT_EQ(lines.back(), ExplainGap(GetParam().input, EscapeSpeed, outcome_, comparison_));
    // With the explanation gone the vectors are compared whole, so a line out of order fails just
    // as a wrong one does.
    lines.pop_back();
    EXPECT_EQ(lines, GetParam().lines);
}

// Written out instead of taken from DescribeAbsence, so that a change of the wording shows up
// here. The panel holds this text alone, while the command line puts it after the line's caption.
const std::string NoGasSpeed = "нет: скорость выбросов газов u равна нулю, и выбросы не прибавляют скорости";
// Expected for a portion of 2000 kg from a ship of 1000 kg: the first ejection adds 3000 · 2000 /
// 1000 = 6000 m/s, short of 11 200, and already leaves −1000 kg.
const std::string
    NeverPasses = "нет: при точном счёте масса корабля кончается раньше, чем он проходит целевую скорость";
const std::string NoMassRatio =
    "нет: отношение масс M0/\u2060M не больше нуля (масса равна нулю или другого знака), и ln(M0/\u2060M) не существует";

// Textbook: the gap is 11316.78319 − 11253.537 = 63.2461 m/s, and the estimate 63.7174 is 0.7467 %
// above the measured 63.2451. TwentyOneEjections starts at 11 138 m/s, which shows that the
// percentage is of the gain, not of the speed: 0.033214 of 63.67091 m/s is 0.05217 %. Its
// continuous ship needs (1000 − 979.5454) / 1 ≈ 20.45 portions, the program a whole 21.
// NegativeFinalMass ends at −2^35 kg, where single-precision numbers are 4096 apart and another
// 2000 kg rounds away.
INSTANTIATE_TEST_SUITE_P(
    Runs, ComparisonWordsTest,
    ::testing::Values(
        ComparisonCase{
            "Textbook",
            {1000, 0, 1, 3000},
            {"11\u202F253.537\u00A0м/\u2060с после 977 выбросов", "11\u202F253.53805\u00A0м/\u2060с", "977",
             "11\u202F316.78319\u00A0м/\u2060с", "при массе 23.91299\u00A0кг, это 976.087 порций",
             "63.2461\u00A0м/\u2060с (0.5589 % прироста скорости)", "63.7174\u00A0м/\u2060с",
             "63.2451\u00A0м/\u2060с (оценка больше на 0.7467 %)",
             "11\u202F380.97283\u00A0м/\u2060с, на 64.1896\u00A0м/\u2060с больше формулы",
             "11\u202F253.53805 < 11\u202F316.78319 < 11\u202F380.97283\u00A0м/\u2060с"},
            {"Программа (одинарная точность): 11\u202F253.537\u00A0м/\u2060с после 977\u00A0выбросов, масса корабля 23\u00A0кг",
             "Те же выбросы в точной арифметике: 11\u202F253.53805\u00A0м/\u2060с",
             "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: 977",
             "Непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M) при той же массе: 11\u202F316.78319\u00A0м/\u2060с",
             "Масса, при которой непрерывный корабль проходит 11\u202F200\u00A0м/\u2060с: 23.91299\u00A0кг",
             "Порций до 11\u202F200\u00A0м/\u2060с у непрерывного корабля: 976.087",
             "Разность непрерывной и программной скорости: 63.2461\u00A0м/\u2060с, 0.5589 % прироста скорости",
             ErrorLine(ComparisonRow::ShortfallEstimate, "63.7174\u00A0м/\u2060с"),
             ErrorLine(ComparisonRow::ShortfallMeasured, "63.2451\u00A0м/\u2060с (оценка больше на 0.7467 %)"),
             ErrorLine(ComparisonRow::AfterThrow,
                       "11\u202F380.97283\u00A0м/\u2060с, на 64.1896\u00A0м/\u2060с больше формулы"),
             ErrorLine(ComparisonRow::BetweenRules,
                       "11\u202F253.53805 < 11\u202F316.78319 < 11\u202F380.97283\u00A0м/\u2060с")}},
        // 21 ejections: "после 21 выброса" on both, the window's with a plain space.
        ComparisonCase{
            "TwentyOneEjections",
            {1000, 11138, 1, 3000},
            {"11\u202F201.638\u00A0м/\u2060с после 21 выброса", "11\u202F201.63874\u00A0м/\u2060с", "21",
             "11\u202F201.67091\u00A0м/\u2060с", "при массе 979.5454\u00A0кг, это 20.45457 порций",
             "0.033214\u00A0м/\u2060с (0.05217 % прироста скорости)", "0.0321757\u00A0м/\u2060с",
             "0.0321648\u00A0м/\u2060с (оценка больше на 0.0337 %)",
             "11\u202F201.7031\u00A0м/\u2060с, на 0.0321865\u00A0м/\u2060с больше формулы",
             "11\u202F201.63874 < 11\u202F201.67091 < 11\u202F201.7031\u00A0м/\u2060с"},
            {"Программа (одинарная точность): 11\u202F201.638\u00A0м/\u2060с после 21\u00A0выброса, масса корабля 979\u00A0кг",
             "Те же выбросы в точной арифметике: 11\u202F201.63874\u00A0м/\u2060с",
             "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: 21",
             "Непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M) при той же массе: 11\u202F201.67091\u00A0м/\u2060с",
             "Масса, при которой непрерывный корабль проходит 11\u202F200\u00A0м/\u2060с: 979.5454\u00A0кг",
             "Порций до 11\u202F200\u00A0м/\u2060с у непрерывного корабля: 20.45457",
             "Разность непрерывной и программной скорости: 0.033214\u00A0м/\u2060с, 0.05217 % прироста скорости",
             ErrorLine(ComparisonRow::ShortfallEstimate, "0.0321757\u00A0м/\u2060с"),
             ErrorLine(ComparisonRow::ShortfallMeasured, "0.0321648\u00A0м/\u2060с (оценка больше на 0.0337 %)"),
             ErrorLine(ComparisonRow::AfterThrow,
                       "11\u202F201.7031\u00A0м/\u2060с, на 0.0321865\u00A0м/\u2060с больше формулы"),
             ErrorLine(ComparisonRow::BetweenRules,
                       "11\u202F201.63874 < 11\u202F201.67091 < 11\u202F201.7031\u00A0м/\u2060с")}},
        // The run stops at 0 ÷ 0 with the ship all gone: the continuous values
        // do not apply, and the explanation alone says so.
        ComparisonCase{
            "NoGasSpeed",
            {1000, 0, 1, 0},
            {"0\u00A0м/\u2060с после 1000 выбросов", "0\u00A0м/\u2060с", NoGasSpeed.c_str(), "", "", "", "", "", "",
             ""},
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line in two literals
            {"Программа (одинарная точность): 0\u00A0м/\u2060с после 1000\u00A0выбросов, масса корабля 0\u00A0кг "
             "(расчёт остановился)",
             "Те же выбросы в точной арифметике: 0\u00A0м/\u2060с",
             "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: " + NoGasSpeed}},
        // A portion twice the ship: the mass turns negative, and no portion
        // count of the continuous ship is given.
        ComparisonCase{
            "NegativeFinalMass",
            {1000, 0, 2000, 3000},
            {"\u221243\u202F377.906\u00A0м/\u2060с после 16\u202F793\u202F047 выбросов",
             "\u221249\u202F799.95637\u00A0м/\u2060с", NeverPasses.c_str(), "", "", "", "", "", "", ""},
            {"Программа (одинарная точность): \u221243\u202F377.906\u00A0м/\u2060с после 16\u202F793\u202F047\u00A0"
             "выбросов, масса корабля \u221234\u202F359\u202F738\u202F368\u00A0кг (расчёт остановился)",
             "Те же выбросы в точной арифметике: \u221249\u202F799.95637\u00A0м/\u2060с",
             "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: " + NeverPasses}},
        // No ship at all: the first ejection faults, and only the program's line is left.
        ComparisonCase{
            "NoShip",
            {0, 0, 1, 3000},
            {"0\u00A0м/\u2060с после 0 выбросов", "", "", "", "", "", "", "", "", ""},
            {"Программа (одинарная точность): 0\u00A0м/\u2060с после 0\u00A0выбросов, масса корабля 0\u00A0кг "
             "(расчёт остановился)"}},
        // A gap of zero exists, its share of a zero gain does not.
        ComparisonCase{
            "StartAboveTarget",
            {1000, 20000, 1, 3000},
            {"20\u202F000\u00A0м/\u2060с после 0 выбросов", "20\u202F000\u00A0м/\u2060с", "0",
             "20\u202F000\u00A0м/\u2060с", "нет: скорость на старте уже больше целевой, и проходить её не нужно",
             "0\u00A0м/\u2060с (нет: непрерывная прибавка скорости равна нулю, и доли от неё нет)", "", "", "", ""},
            {"Программа (одинарная точность): 20\u202F000\u00A0м/\u2060с после 0\u00A0выбросов, масса корабля 1000\u00A0кг",
             "Те же выбросы в точной арифметике: 20\u202F000\u00A0м/\u2060с",
             "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: 0",
             "Непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M) при той же массе: 20\u202F000\u00A0м/\u2060с",
             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line in two literals
             "Масса, при которой непрерывный корабль проходит 11\u202F200\u00A0м/\u2060с: нет: скорость на старте уже "
             "больше целевой, и проходить её не нужно",
             "Порций до 11\u202F200\u00A0м/\u2060с у непрерывного корабля: нет: скорость на старте уже больше целевой, и "
             "проходить её не нужно",
             "Разность непрерывной и программной скорости: 0\u00A0м/\u2060с, в процентах нет: непрерывная прибавка "
             "скорости равна нулю, и доли от неё нет"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The continuous ship's mass exists while its portions do not: each says so in its place.
TEST(ComparisonWords, PortionsAbsentBesideAMass) {
    // Built by hand rather than computed, to set a mass beside missing portions. A quantity with
    // no Value is worded by its Why, so the lines below set one or the other.
    RocketComparison comparison{};
    comparison.ContinuousTargetMass.Value = 2.5;
    comparison.ContinuousPortions.Why = Absence::NotFinite;
    comparison.Gap.Why = Absence::NotFinite;
    // The final values of the Textbook run, with no fault, so that the continuous rows apply.
    const EjectionOutcome textbook{{11253.537f, 23, 977, 977}, std::nullopt};
    const auto values = ComparisonPanelValues({1000, 0, 1, 3000}, EscapeSpeed, textbook, comparison);
    // The absence takes the number's place inside the sentence, and the words around it, «это» and
    // «порций», stay.
    EXPECT_EQ(values[ComparisonRow::ContinuousTarget],
              "при массе 2.5\u00A0кг, это нет: " + DescribeAbsence(Absence::NotFinite) + " порций");
}

TEST(QuantityWords, ValueWithItsUnitOrWhyThereIsNone) {
    // The minus is U+2212, and a no-break space comes before the unit. Six limits the significant
    // digits and is not a width: −1.25 gets no zeros after it.
    EXPECT_EQ(QuantityWords(Quantity<double>{-1.25, {}}, 6, "м/\u2060с"), "\u22121.25\u00A0м/\u2060с");
    // 976.0869 to six significant digits is 976.087; with no unit, no space follows it.
    EXPECT_EQ(QuantityWords(Quantity<double>{976.0869, {}}, 6), "976.087");
    // The unit is dropped along with the value.
    EXPECT_EQ(QuantityWords(Quantity<double>{std::nullopt, Absence::ZeroGasSpeed}, 6, "м/\u2060с"), NoGasSpeed);
    // A count takes no digit limit: 18175651 is written in full, in groups of three.
    EXPECT_EQ(QuantityWords(Quantity<std::int64_t>{18175651, {}}), "18\u202F175\u202F651");
    EXPECT_EQ(QuantityWords(Quantity<std::int64_t>{std::nullopt, Absence::ZeroGasSpeed}), NoGasSpeed);
}

// A ship whose mass never changes (M0 − m rounds back to M0) has no
// continuous counterpart: the formula at its mass is the start speed, and
// no value or sentence of it is shown.
TEST(ComparisonWords, NothingContinuousForAMassThatNeverChanges) {
    // Between 2^24 and 2^25 single-precision numbers are 2 apart, so 30000000 − 1 = 29999999 lies
    // halfway between two of them and rounds to the one with the even significand, 30000000.
    const EjectionInput input{30000000, 0, 1, 3000};
    const EjectionOutcome outcome = RunEjections(input, EscapeSpeed);
    const RocketComparison comparison = CompareWithRocketEquation(input, EscapeSpeed, outcome);
    // Checked apart from the words, so that a failure tells whether the scope or its wording went
    // wrong.
    EXPECT_EQ(ComparisonScopeFor(input, outcome), ComparisonScope::NoContinuous);
    const auto values = ComparisonPanelValues(input, EscapeSpeed, outcome, comparison);
    // Empty, not «нет: …»: the comparison as a whole does not apply, so there is no single missing
    // value to explain.
    for (const ComparisonRow row :
         {ComparisonRow::ContinuousSpeed, ComparisonRow::ContinuousTarget, ComparisonRow::Gap})
        EXPECT_EQ(values[row], "");
    // The explanation is among these lines, as the last one, so it too must not call the
    // continuous ship faster.
    for (const std::string& line : ComparisonLines(input, EscapeSpeed, outcome, comparison)) {
        EXPECT_EQ(line.find("быстрее"), std::string::npos) << line;
        EXPECT_EQ(line.find("Разность непрерывной"), std::string::npos) << line;
    }
    EXPECT_NE(values[ComparisonRow::Explanation].find("всё та же"), std::string::npos)
        << values[ComparisonRow::Explanation];
    // A mass that does change keeps the whole comparison.
    const EjectionInput textbook{1000, 0, 1, 3000};
    // 1000 − 1 is exact in single precision, so here the mass falls from the first ejection on.
    EXPECT_EQ(ComparisonScopeFor(textbook, RunEjections(textbook, EscapeSpeed)), ComparisonScope::Whole);
}

// The model's error shows only where the two rules bound a run: none of its
// rows or lines where the comparison does not apply, nothing was ejected,
// or u <= 0.
TEST(ComparisonWords, ModelErrorOnlyWhereTheRulesBoundTheRun) {
    struct Case {
        const char* name;
        EjectionInput input;
        float target;
    };
    // Different ways to leave the rules without a run to bound: 30000000 − 1 rounds back and
    // infinity − 1 is infinity, 20000 m/s is already above 11 200, u is negative or zero, and a
    // mass of zero or a portion of 2000 kg out of 1000 leaves no positive mass.
    const Case cases[] = {
        {"the mass never changes", {30000000, 0, 1, 3000}, EscapeSpeed},
        {"no ejection", {1000, 20000, 1, 3000}, EscapeSpeed},
        {"gas thrown forward", {1000, 0, 1, -3000}, EscapeSpeed},
        {"no gas speed", {1000, 0, 1, 0}, EscapeSpeed},
        {"no ship", {0, 0, 1, 3000}, EscapeSpeed},
        {"an infinite ship", {INFINITY, 0, 1, 3000}, EscapeSpeed},
        {"the mass turns negative", {1000, 0, 2000, 3000}, EscapeSpeed},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures inside this pass; the line number alone would be the
        // same for all the cases.
        SCOPED_TRACE(c.name);
        const EjectionOutcome outcome = RunEjections(c.input, c.target);
        const RocketComparison comparison = CompareWithRocketEquation(c.input, c.target, outcome);
        const auto values = ComparisonPanelValues(c.input, c.target, outcome, comparison);
        // These four rows go together: in Textbook each has a value, and here none may.
        for (const ComparisonRow row : {ComparisonRow::ShortfallEstimate, ComparisonRow::ShortfallMeasured,
                                        ComparisonRow::AfterThrow, ComparisonRow::BetweenRules}) {
            EXPECT_EQ(values[row], "") << ComparisonCaptions[row];
        }
        // A line that does not apply is left out rather than empty, so the lines are searched for
        // words of the error's captions. If those captions are reworded, the fragments here have
        // to follow, or the search no longer looks for them.
        for (const std::string& line : ComparisonLines(c.input, c.target, outcome, comparison)) {
            EXPECT_EQ(line.find("Недобор"), std::string::npos) << line;
            EXPECT_EQ(line.find("после выброса»"), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace zarvel
