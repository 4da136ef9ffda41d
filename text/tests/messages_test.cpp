// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Russian messages: their exact words for the main kinds of failure, and
// the typesetting every message keeps so that a wrapping message box never
// tears "0 ÷ 0", a number from its unit, or a count apart.
#include "text/messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "calc/ejection.h"

namespace zarvel {
namespace {

// Both are std::string objects, so that + between them and a literal builds a string. They stand
// above the tables that use them because objects at namespace scope in one file are initialised
// from top to bottom.
const std::string Nbsp(NoBreakSpace);
const std::string Thin(NoBreakThinSpace);

// One run that must end in a fault. The target goes both to the run and to the description, so
// that the message speaks of the run that took place.
struct FaultCase {
    const char* name;
    EjectionInput input;
    float target;
};

// gtest prints a parameter through this operator when a case fails, so the report shows the case's
// name and not the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// Every branch of the explanations, reached by real runs.
const FaultCase FaultCases[] = {
    {"MassReachesZero", {100, 0, 10, 1000}, EscapeSpeed},
    {"NoShipMass", {0, 0, 1, 3000}, EscapeSpeed},
    {"NoGasSpeedAfter1000", {1000, 0, 1, 0}, EscapeSpeed},
    {"AllZero", {0, 0, 0, 0}, EscapeSpeed},
    {"NoPortionNoShip", {0, 0, 0, 3000}, EscapeSpeed},
    {"GasSpeedPastRange", {1000, 0, 1, std::numeric_limits<float>::infinity()}, EscapeSpeed},
    {"SpeedPastRange", {1e-30f, 0, 1e10f, 1e30f}, EscapeSpeed},
    {"ZeroTimesInfinity", {1000, 0, std::numeric_limits<float>::infinity(), 0}, EscapeSpeed},
    {"InfinityOverInfinity",
     {std::numeric_limits<float>::infinity(), 0, std::numeric_limits<float>::infinity(), 1},
     EscapeSpeed},
    {"NaNInput", {1000, std::numeric_limits<float>::quiet_NaN(), 1, 3000}, EscapeSpeed},
    {"NoPortion", {1000, 0, 0, 3000}, EscapeSpeed},
    {"MassMissesZero", {1000, 0, 3, 0}, EscapeSpeed},
    {"MassTurnsNegative", {10, 0, 3, 1000}, EscapeSpeed},
    {"NegativeShipMass", {-1000, 0, 1, 3000}, EscapeSpeed},
    {"NegativePortion", {1000, 0, -1, 3000}, EscapeSpeed},
    {"InfiniteShipMass", {std::numeric_limits<float>::infinity(), 0, 1, 3000}, OrbitalSpeed},
    {"InfiniteStartSpeed", {1000, -std::numeric_limits<float>::infinity(), 1, 3000}, OrbitalSpeed},
    {"FixedPoint", {16777215, 0, 2, 1}, EscapeSpeed},
    {"TinyPortionNoGasSpeed", {1e10f, 0, 1, 0}, EscapeSpeed},
};

// Each parameterised suite here has a fixture of its own, since a table is bound to a suite by the
// fixture's name. The names in a table become parts of test names, so they must be unique within
// it and keep to letters and digits.
class EveryFault : public ::testing::TestWithParam<FaultCase> {};

// A wrapping message box breaks lines at ordinary spaces only; the places a
// reader must see whole carry no-break spaces instead.
TEST_P(EveryFault, IsTypesetToWrapSafely) {
    const FaultCase& c = GetParam();
    const EjectionOutcome outcome = RunEjections(c.input, c.target);
    // Without a fault the description is empty, as NoFaultNoText shows, and the searches below
    // would find nothing torn in it. A case that stops failing must therefore end the test here.
    ASSERT_TRUE(outcome.fault.has_value());
    const std::string text = DescribeFault(c.input, outcome, c.target);
    ASSERT_FALSE(text.empty());
    // «м/с» itself carries a word joiner after its slash, so that it never breaks there.
    for (const char* torn : {" м/\u2060с", "м/с", " кг", " ÷", "÷ ", " ×", "× ", " − ", "№ ", "∞ −", "- "}) {
        // The fragments carry ordinary spaces, so a hit means a place where a line could break: "
        // кг" would part a number from its unit, " ÷" an operand from its sign. A unit written
        // without its word joiner is caught by the fragment "м/с".
        EXPECT_EQ(text.find(torn), std::string::npos) << "«" << torn << "» in: " << text;
    }
    // The bound is i + 2 < size and not i < size - 2, because the size is unsigned and a
    // subtraction would wrap for a text shorter than two bytes.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        // The scan goes byte by byte through UTF-8. That works because an ASCII digit or space
        // does not occur inside a multibyte character, so "11 200" with an ordinary space is found
        // and one with the no-break thin space is not. The casts are needed: Cyrillic bytes are
        // negative where char is signed, and std::isdigit is undefined for such values.
        const bool digitSpaceDigit = std::isdigit(static_cast<unsigned char>(text[i])) && text[i + 1] == ' ' &&
                                     std::isdigit(static_cast<unsigned char>(text[i + 2]));
        EXPECT_FALSE(digitSpaceDigit) << "a count torn at " << i << " in: " << text;
        // Negative numbers carry the typeset minus.
        const bool asciiMinus = text[i] == '-' && (std::isdigit(static_cast<unsigned char>(text[i + 1])) ||
                                                   text.compare(i + 1, 3, "∞") == 0);
        // Catches "-67" and "-∞" while leaving a hyphen between letters alone. The infinity sign
        // is three bytes long, hence the length of the comparison, and compare() stops at the end
        // of the text if fewer remain.
        EXPECT_FALSE(asciiMinus) << "an ASCII minus at " << i << " in: " << text;
    }
    // The texts are sentences, and only the explained reasons stand apart.
    EXPECT_EQ(text.back(), '.') << text;
    // Paragraphs may stand one blank line apart, which is two line ends in a row. A third would
    // mean an empty paragraph between them.
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Messages, EveryFault, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// This run passes its target: after 977 ejections the speed is 11253.537 m/s, above 11200, with 23
// kg of ship left. The outcome then has no fault, and the answer must be an empty string, not a
// message of success.
TEST(Messages, NoFaultNoText) {
    const EjectionInput input{1000, 0, 1, 3000};
    EXPECT_EQ(DescribeFault(input, RunEjections(input, EscapeSpeed), EscapeSpeed), "");
}

struct ExactCase {
    const char* name;
    EjectionInput input;
    float target;
    // An owned string and not a pointer, because the expected texts are put together from literals
    // and the no-break spaces at run time.
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const ExactCase& c) { return out << c.name; }

// The exact words of one message of each kind.
const ExactCase ExactCases[] = {
    {"DivisionByZero",
     {100, 0, 10, 1000},
     EscapeSpeed,
     "После 10" + Nbsp + "выбросов масса корабля стала равна нулю: весь корабль, 100" + Nbsp +
         "кг, ушёл в газ. Скорость к этому моменту — 2928.9683" + Nbsp +
         "м/\u2060с, она ещё не больше целевой скорости 11" + Thin + "200" + Nbsp +
         "м/\u2060с, а следующий выброс требует деления на массу корабля, то есть на ноль.\n\nЧтобы разогнаться "
         "больше 11" +
         Thin + "200" + Nbsp + "м/\u2060с, увеличьте скорость выбросов газов u или массу корабля M0."},
    {"ZeroOverZero",
     {0, 0, 0, 0},
     EscapeSpeed,
     "Масса корабля M0 равна нулю, и скорость выбросов газов u равна нулю, поэтому уже первый выброс даёт "
     "деление 0" +
         Nbsp + "÷" + Nbsp +
         "0, у которого нет значения: прибавка скорости при выбросе — это u·m, делённое на массу корабля.\n\n"
         "Задайте массу корабля больше нуля, а массу выброса и скорость выбросов — не равными нулю."},
    {"UnreachableGroupsTheCount",
     {1000, 0, 3, 0},
     EscapeSpeed,
     "Скорость корабля не менялась ни на одном выбросе: она осталась равной 0" + Nbsp +
         "м/\u2060с и никогда не превысит целевую скорость 11" + Thin + "200" + Nbsp +
         "м/\u2060с; расчёт остановился после 18" + Thin + "175" + Thin + "651" + Nbsp +
         "выброса, когда выброс перестал что-либо менять.\n\nСкорость выбросов газов u равна нулю, поэтому выбросы не прибавляют скорости. Масса корабля "
         "прошла мимо нуля, кончилась и стала отрицательной (−67" +
         Thin + "108" + Thin + "864" + Nbsp + "кг), а при такой величине вычитание m (3" + Nbsp +
         "кг) её уже не меняет."},
    {"OverflowNamesTheEjection",
     {1e-30f, 0, 1e10f, 1e30f},
     EscapeSpeed,
     "На выбросе №" + Nbsp + "1 скорость корабля стала бы больше, чем примерно 3.4·10³⁸" + Nbsp +
         "м/\u2060с: масса корабля (1·10⁻³⁰" + Nbsp +
         "кг) слишком мала по сравнению с произведением u·m, и прибавка скорости u·m/\u2060M выходит за пределы "
         "чисел, с которыми ведётся расчёт."},
};

// These cases compare whole messages, while EveryFault looks at typesetting alone. A change of
// wording has to be made in the table as well, with the same kind of space in each place.
class ExactWords : public ::testing::TestWithParam<ExactCase> {};

// The numbers inside the texts come from real runs. With 100 kg, portions of 10 kg and gas at 1000
// m/s the gains are 1000·10/100, 1000·10/90 and so on to 1000·10/10, which add up to 1000·(1 + 1/2
// + … + 1/10) ≈ 2928.968 m/s. With portions of 3 kg the mass halts at −67108864, or −2^26: the
// next single beyond it is 8 away, so taking off 3 rounds back to the same value.
TEST_P(ExactWords, AreTheMessage) {
    const ExactCase& c = GetParam();
    EXPECT_EQ(DescribeFault(c.input, RunEjections(c.input, c.target), c.target), c.text);
}

INSTANTIATE_TEST_SUITE_P(Messages, ExactWords, ::testing::ValuesIn(ExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The caption goes in with two blanks before V0 and must come out with one. The typed text is
// quoted as it was entered, blank included, and the advice names both decimal marks.
TEST(Messages, BadNumberNamesTheBoxAndQuotesTheText) {
    EXPECT_EQ(DescribeBadNumber("Скорость на старте  V0", "1 2"),
              "В поле «Скорость на старте V0» введено «1 2», а это не число.\n\nВведите число, например 1000, "
              "2.5 или 2,5e-2: дробную часть можно отделять точкой или запятой.");
}

TEST(Messages, BadNumberShortensAPastedPageAtACharacter) {
    // 41 Cyrillic letters: two bytes each, so a byte count would split one.
    std::string page;
    for (int i = 0; i < 41; ++i) page += "ж";
    const std::string text = DescribeBadNumber("Масса каробля M0", page);
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "ж";
    // The ellipsis stands inside the quotes, after exactly forty letters, so the reader can tell a
    // shortened text from one typed in full. Forty letters are already 80 bytes, so a limit
    // counted in bytes would fail the last check too.
    EXPECT_NE(text.find("«" + forty + "…»"), std::string::npos) << text;
    // Forty characters are shown whole.
    EXPECT_NE(DescribeBadNumber("M0", forty).find("«" + forty + "»"), std::string::npos);
}

// Each such character turns into one blank, whatever its length in bytes: U+202E takes three and
// still gives "1 0". Nothing is dropped or merged, so a mark at either end leaves its blank beside
// the quote. The printable rest of a terminal sequence, "]0;t", stays visible.
TEST(Messages, BadNumberShowsPastedControlsAndBidiMarksAsBlanks) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the reordering text is what is tested
        {"1\n2", "«1 2»"},     {"1\u202E0", "«1 0»"},        {"\u2066x\u2069", "« x »"},
        {"1\u20282", "«1 2»"}, {"\x1B]0;t\x07", "« ]0;t »"},
    };
    for (const auto& c : cases) {
        // The word before the quotes and the comma after them tie the match to the quoted input,
        // so that the caption or the advice can't satisfy it.
        EXPECT_NE(DescribeBadNumber("M0", c.text).find("введено " + c.shown + ","), std::string::npos) << c.shown;
    }
}

struct CountCase {
    std::int64_t count;
    std::string text;
};

// Four digits stay together and five are split, counted from the right: 9763 but 48|805. The sign
// is not a digit, so −1000 stays whole. The smallest value is the hard one: its magnitude,
// 9223372036854775808, is one more than the type can hold, so it can't be got by plain negation.
TEST(Messages, GroupedCountGroupsFromFiveDigits) {
    const CountCase cases[] = {
        {0, "0"},
        {977, "977"},
        {9763, "9763"},
        {48805, "48" + Thin + "805"},
        {100000, "100" + Thin + "000"},
        {18175651, "18" + Thin + "175" + Thin + "651"},
        {-1000, "−1000"},
        {-30411287, "−30" + Thin + "411" + Thin + "287"},
        {std::numeric_limits<std::int64_t>::max(),
         "9" + Thin + "223" + Thin + "372" + Thin + "036" + Thin + "854" + Thin + "775" + Thin + "807"},
        {std::numeric_limits<std::int64_t>::min(),
         "−9" + Thin + "223" + Thin + "372" + Thin + "036" + Thin + "854" + Thin + "775" + Thin + "808"},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(GroupedCount(c.count), c.text) << c.count;
    }
}

// The one notation of sentences: grouped plain decimals with a point, powers
// of ten only far out, the typeset minus, either zero as "0".
struct NotationCase {
    const char* name;
    // A double even for the single-precision cases. Each float fits it exactly, so one field
    // serves both overloads and the cast back in the test loses nothing.
    double value;
    int digits;  // 0: a single's shortest digits
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const NotationCase& c) { return out << c.name; }

// A digit count is an upper limit on significant digits, and trailing zeros after the point go:
// −0.130049 to three digits is 0.130 and reads "−0.13". In 29282610.4 to seven digits the last
// zero only holds the place of the units, so it stays.
const NotationCase NotationCases[] = {
    {"NegativeSingle", -24897.137f, 0, "−24" + Thin + "897.137"},
    {"FourDigitsTogether", 2928.9683f, 0, "2928.9683"},
    {"LargeSingle", 30000000.0f, 0, "30" + Thin + "000" + Thin + "000"},
    // A halved portion exactly, where nine digits write it.
    {"SmallSingle", 0.000244140625f, 0, "0.000244140625"},
    {"WholeSingle", 87692216.0f, 0, "87" + Thin + "692" + Thin + "216"},
    {"ShortestSingle", 0.1f, 0, "0.1"},
    {"NegativeZero", -0.0, 0, "0"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), 0, "−∞"},
    {"RoundedDouble", 11316.812654, 10, "11" + Thin + "316.81265"},
    {"RoundedSmall", -0.130049, 3, "−0.13"},
    {"PortionsAsAWhole", 29282610.4, 7, "29" + Thin + "282" + Thin + "610"},
    {"Tiny", 1.5e-7, 6, "1.5·10⁻⁷"},
    {"Huge", 2e20, 6, "2·10²⁰"},
    {"SingleRange", 3.4028234663852886e38, 2, "3.4·10³⁸"},
    {"DoubleInfinity", std::numeric_limits<double>::infinity(), 6, "∞"},
};

class Notation : public ::testing::TestWithParam<NotationCase> {};

TEST_P(Notation, OneFormInEverySentence) {
    const NotationCase& c = GetParam();
    // The type of the argument picks the overload, so the cast matters: 0.1f passed on as a double
    // would carry digits that a single doesn't need, and the expected text is "0.1".
    EXPECT_EQ(c.digits == 0 ? MessageNumber(static_cast<float>(c.value)) : MessageNumber(c.value, c.digits), c.text);
}

INSTANTIATE_TEST_SUITE_P(Messages, Notation, ::testing::ValuesIn(NotationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reasons are listed by hand, so a new value of Absence is tested only once it is added here.
// Two reasons that share a phrase would leave the reader unable to tell them apart.
TEST(Messages, EveryAbsenceHasItsOwnPhrase) {
    const Absence all[] = {Absence::ZeroGasSpeed,     Absence::MassRatioNotPositive, Absence::NotFinite,
                           Absence::StartAboveTarget, Absence::NoSpeedGain,          Absence::NeverPasses};
    std::set<std::string> seen;
    for (const Absence why : all) {
        const std::string phrase = DescribeAbsence(why);
        // Must stop the test, since back() on an empty string below is undefined.
        ASSERT_FALSE(phrase.empty());
        // It follows a colon inside a sentence.
        EXPECT_NE(phrase.back(), '.') << phrase;
        // insert() reports false in its second member when the phrase is in the set already, which
        // is how a repeated one shows.
        EXPECT_TRUE(seen.insert(phrase).second) << phrase;
    }
}

// A comparison with only the values a case needs.
RocketComparison Comparison(std::optional<double> continuous, std::optional<double> exact, std::optional<double> gap,
                            Absence why = Absence::ZeroGasSpeed) {
    RocketComparison c;
    // All three values get the same reason, including those that are present. A case with a full
    // set of values can therefore leave it at its default.
    c.ContinuousSpeed = {continuous, why};
    c.ExactSpeed = {exact, why};
    c.Gap = {gap, why};
    return c;
}

struct GapCase {
    const char* name;
    EjectionInput input;
    // Written by hand and not computed, so these cases test the wording apart from the engine.
    // They can also pose outcomes that would take millions of ejections to reach.
    EjectionOutcome outcome;
    RocketComparison comparison;
    const char* phrase;  // the sentence's point
};

std::ostream& operator<<(std::ostream& out, const GapCase& c) { return out << c.name; }

// The outcomes list speed, mass left, gas thrown out and ejections, then the fault. In the first
// case 3000·ln(1000/23) ≈ 11316.8 is the continuous speed, and the program's 11253.537 falls about
// 63.27 short of it. In the second the gap is negative, 11199.97 − 11200.1 = −0.13, and the
// sentence turns round to say "higher by 0.13" with no minus.
const GapCase GapCases[] = {
    // 1000 / 0 / 1 / 3000: the continuous ship is about 63 m/s faster at 23 kg.
    {"DiscretePortionsFallShort",
     {1000, 0, 1, 3000},
     {{11253.537f, 23, 977, 977}, std::nullopt},
     Comparison(11316.8, 11253.54, 63.27),
     "отстаёт от непрерывной формулы на 63.27"},
    {"SinglePrecisionOvertakes",
     {1000, 0, 1.0f / 1024, 3000},
     {{11200.1f, 23.9f, 976.1f, 999526}, std::nullopt},
     Comparison(11199.97, 11200.0, -0.13),
     "выше непрерывной на 0.13"},
    {"RoundingOutweighsDiscreteness",
     {1000, 0, 1.0f / 256, 3000},
     {{11200.5f, 23.9f, 976.1f, 249881}, std::nullopt},
     Comparison(11200.6, 11201.30, 0.1),
     "верх берёт точность программы"},
    {"StoppedBySinglePrecision",
     {1000, 0, 1.0f / 32768, 3000},
     {{11150.0f, 24.4f, 975.6f, 31969000}, CalcFault::TargetUnreachable},
     Comparison(11185.0, 11150.0, 35.0),
     "верх взяла точность программы"},
    {"StoppedForAnotherReason",
     {1000, 0, -1, 3000},
     {{-24897.137f, 16777216, -16776216, 16776216}, CalcFault::TargetUnreachable},
     Comparison(-9000.0, -9100.0, 100.0),
     "только о том, где он остановился"},
    {"NoGap",
     {INFINITY, 0, 1, 3000},
     {{0, INFINITY, 0, 0}, CalcFault::TargetUnreachable},
     Comparison(std::nullopt, std::nullopt, std::nullopt, Absence::NotFinite),
     "назвать нельзя: среди значений есть бесконечность"},
    // The whole ship gone into gas: the rocket equation has no ln(M0/0).
    {"ZeroFinalMass",
     {1000, 0, 1, 0},
     {{0, 0, 1000, 1000}, CalcFault::InvalidOperation},
     Comparison(std::nullopt, std::nullopt, std::nullopt, Absence::ZeroGasSpeed),
     "к кораблю нулевой или отрицательной массы непрерывная формула"},
    {"NegativeFinalMass",
     {1000, 0, 2000, 3000},
     {{-43377.906f, -34359738368.0f, 3.4e10f, 16793047}, CalcFault::TargetUnreachable},
     Comparison(std::nullopt, -49799.96, std::nullopt, Absence::MassRatioNotPositive),
     "в конце расчёта — −34\u202F359\u202F738\u202F368\u00A0кг"},
    // A fault at the first ejection: its reason once, no values to explain.
    {"NoShip",
     {0, 0, 1, 3000},
     {{0, 0, 0, 0}, CalcFault::DivisionByZero},
     Comparison(std::nullopt, 0, std::nullopt, Absence::MassRatioNotPositive),
     "Масса корабля M0 равна нулю"},
    {"FaultAtOnce",
     {1000, 0, 1, INFINITY},
     {{0, 1000, 0, 0}, CalcFault::Overflow},
     Comparison(std::nullopt, std::nullopt, std::nullopt, Absence::NotFinite),
     "прервался на первом же выбросе"},
    {"NoEjections",
     {1000, 8000, 1, 3000},
     {{8000, 1000, 0, 0}, std::nullopt},
     Comparison(8000, 8000, 0.0),
     "Выбросов не было"},
};

class GapSentence : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapSentence, SaysWhatTheGapMeans) {
    const GapCase& c = GetParam();
    // The target is the same for every row, which is why GapCase has no field for it, unlike
    // RealGapCase.
    const std::string sentence = ExplainGap(c.input, EscapeSpeed, c.outcome, c.comparison);
    EXPECT_NE(sentence.find(c.phrase), std::string::npos) << sentence;
    // One sentence, one line, no NaN.
    EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
    // A full stop followed by a blank would begin a second sentence. The point in "63.27" has a
    // digit after it and passes.
    EXPECT_EQ(sentence.find(". "), std::string::npos) << sentence;
    EXPECT_EQ(sentence.back(), '.');
    // A value that is missing or undefined has to be put into words. The search is for Latin
    // letters, so the Russian text can't match it by chance.
    EXPECT_EQ(sentence.find("nan"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find(" м/\u2060с"), std::string::npos) << sentence;
}

INSTANTIATE_TEST_SUITE_P(Messages, GapSentence, ::testing::ValuesIn(GapCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RealGapCase {
    const char* name;
    EjectionInput input;
    // Needed because the start at 8000 m/s is to lie above the target. That holds for OrbitalSpeed
    // but not for the 11200 m/s of EscapeSpeed.
    float target;
    const char* phrase;
};

std::ostream& operator<<(std::ostream& out, const RealGapCase& c) { return out << c.name; }

// The sentences the engine's own comparisons lead to, along the halvings of
// 1000 / 0 / 1 / 3000: the portions' shortfall first, single precision later.
const RealGapCase RealGapCases[] = {
    {"WholePortions", {1000, 0, 1, 3000}, EscapeSpeed, "отстаёт от непрерывной формулы на 63.2"},
    {"TenthPortions", {1000, 0, 0.1f, 3000}, EscapeSpeed, "отстаёт от непрерывной формулы"},
    {"PortionsOver1024", {1000, 0, 1.0f / 1024, 3000}, EscapeSpeed, "выше непрерывной на 0.12"},
    // Half the spacing below M0: M0 − m rounds back to M0, and the mass never
    // changes, so the continuous formula has nothing to say.
    {"PortionsOver32768", {1000, 0, 1.0f / 32768, 3000}, EscapeSpeed, "всё та же, 1000\u00A0кг"},
    {"MassNeverChanges", {30000000, 0, 1, 3000}, EscapeSpeed, "всё та же, 30\u202F000\u202F000\u00A0кг"},
    {"NoGasSpeed", {1000, 0, 1, 0}, EscapeSpeed, "в конце расчёта — 0 кг, а к кораблю нулевой"},
    {"PortionBeyondTheShip", {1000, 0, 2000, 3000}, EscapeSpeed, "нулевой или отрицательной массы"},
    {"NoShip", {0, 0, 1, 3000}, EscapeSpeed, "Масса корабля M0 равна нулю"},
    {"InfiniteShip", {INFINITY, 0, 1, 3000}, EscapeSpeed, "назвать нельзя: "},
    // Halving holds for exact arithmetic; the program follows it at m and
    // strays from it at m/256.
    {"ProgramFollowsExactArithmetic", {1000, 0, 1, 3000}, EscapeSpeed, "и здесь программа следует точному счёту"},
    {"ProgramStraysFromExactArithmetic",
     {1000, 0, 1.0f / 256, 3000},
     EscapeSpeed,
     "вдвое меньшую разность, но здесь 0.0327 м/\u2060с разности программы дают ошибки округления"},
    {"StartAboveTarget", {1000, 8000, 1, 3000}, OrbitalSpeed, "Выбросов не было"},
};

// Here outcome and comparison come from the engine, so a change in either calculation can fail a
// case although the wording is untouched. For the ship of 30000000 kg the neighbouring singles are
// 2 apart: taking off 1 lands halfway, the tie goes to the even one, and the mass stays as it was.
class RealGapSentence : public ::testing::TestWithParam<RealGapCase> {};

TEST_P(RealGapSentence, FollowsTheComparison) {
    const RealGapCase& c = GetParam();
    const EjectionOutcome outcome = RunEjections(c.input, c.target);
    // The explanation and the comparison must get the same input, target and outcome. Mixed runs
    // would describe a gap that belongs to neither.
    const std::string sentence = ExplainGap(c.input, c.target, outcome,
                                            CompareWithRocketEquation(c.input, c.target, outcome));
    // The numbers in the phrases are cut short, as in "63.2", so the digits after them are left
    // open while the size and the direction of the gap are fixed.
    EXPECT_NE(sentence.find(c.phrase), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find('\n'), std::string::npos) << sentence;
}

INSTANTIATE_TEST_SUITE_P(Messages, RealGapSentence, ::testing::ValuesIn(RealGapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The advice fits the inputs that caused the message: a bigger ship cannot
// help a gas thrown forward, and a speed that never moved did not stop.
struct AdviceCase {
    const char* name;
    EjectionInput input;
    std::vector<std::string> phrases;  // each in the message
    // The half that catches bad advice: a message may hold all the right phrases and still add one
    // that doesn't fit these inputs.
    std::vector<std::string> absent;   // none in it
};

std::ostream& operator<<(std::ostream& out, const AdviceCase& c) { return out << c.name; }

// The small ship shows when a bigger M0 is good advice: three portions give 3000·(1/3 + 1/2 + 1) =
// 5500 m/s and the mass is gone before 11200. The last two cases mirror each other, each
// forbidding the other's wording, so a speed that stood still from the start is kept apart from
// one that stopped growing later.
const AdviceCase AdviceCases[] = {
    {"NegativeGasSpeed",
     {1000, 0, 1, -3000},
     {"отрицательна (−3000\u00A0м/\u2060с)", "Задайте скорость выбросов газов u больше нуля."},
     {"массу корабля M0", "увеличьте"}},
    {"SmallShip", {3, 0, 1, 3000}, {"увеличьте скорость выбросов газов u или массу корабля M0"}, {"отрицательна"}},
    {"NoGasSpeed", {1000, 0, 3, 0}, {"Скорость корабля не менялась ни на одном выбросе"}, {"перестала меняться"}},
    {"SpeedStopsChanging", {1000, 0, 1.0f / 32768, 3000}, {"Скорость перестала меняться после"}, {"не менялась"}},
};

class Advice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(Advice, FitsTheInputs) {
    const AdviceCase& c = GetParam();
    // The message is built once and then searched for both lists, so a failure in either prints
    // the full text that was judged.
    const std::string text = DescribeFault(c.input, RunEjections(c.input, EscapeSpeed), EscapeSpeed);
    for (const std::string& phrase : c.phrases) EXPECT_NE(text.find(phrase), std::string::npos) << text;
    for (const std::string& phrase : c.absent) EXPECT_EQ(text.find(phrase), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Messages, Advice, ::testing::ValuesIn(AdviceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
