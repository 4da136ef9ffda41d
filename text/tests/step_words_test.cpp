// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A step in words: the formulas carry the step's own numbers in the messages'
// notation, with no-break units and brackets round a negative operand, "≈"
// only where the gain's digits round it; the jump field takes whole counts
// and names itself when it refuses a text.
#include "text/step_words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "calc/recorded_run.h"
#include "calc/run_step.h"

namespace zarvel {
namespace {

// The texts' no-break space, word joiner and no-break thin space, written out.
const std::string Nb = "\u00A0";
const std::string Wj = "\u2060";
const std::string Thin = "\u202F";
const std::string Ms = Nb + "м/" + Wj + "с";

struct WordsCase {
    const char* name;
    EjectionInput input;
    std::int64_t number;
    std::string heading;
    std::array<std::string, 4> values;
    std::array<std::string, 3> formulas;
};

void PrintTo(const WordsCase& c, std::ostream* out) { *out << c.name; }

const WordsCase wordsCases[] = {
    {"textbook_first_exact",
     {1000, 0, 1, 3000},
     1,
     "Выброс 1 из 977",
     {"1000" + Nb + "кг", "3" + Ms, "3" + Ms, "1" + Nb + "кг"},
     {"ΔV = u·m/" + Wj + "M = 3000·1/" + Wj + "1000 = 3" + Ms, "V + ΔV = 0 + 3 = 3" + Ms,
      "M − m = 1000 − 1 = 999" + Nb + "кг"}},
    // 3000/999 has no end: nine digits of it, and "≈".
    {"textbook_second_rounded",
     {1000, 0, 1, 3000},
     2,
     "Выброс 2 из 977",
     {"999" + Nb + "кг", "3.003003" + Ms, "6.003003" + Ms, "2" + Nb + "кг"},
     {"ΔV = u·m/" + Wj + "M = 3000·1/" + Wj + "999 ≈ 3.003003" + Ms, "V + ΔV = 3 + 3.003003 = 6.003003" + Ms,
      "M − m = 999 − 1 = 998" + Nb + "кг"}},
    // Counts and masses from five digits on grouped by no-break thin spaces.
    {"long_run_grouped",
     {50000, 0, 1, 3000},
     48805,
     "Выброс 48" + Thin + "805 из 48" + Thin + "805",
     {"1196" + Nb + "кг", "2.5083612" + Ms, "", "48" + Thin + "805" + Nb + "кг"},
     {"", "", ""}},
    // A negative gas speed: brackets round the operand, "−" for the minus.
    {"negative_gas_speed_in_brackets",
     {8, 1, 4, -8},
     1,
     "Выброс 1 из 2",
     {"8" + Nb + "кг", "−4" + Ms, "−3" + Ms, "4" + Nb + "кг"},
     {"ΔV = u·m/" + Wj + "M = (−8)·4/" + Wj + "8 = −4" + Ms, "V + ΔV = 1 + (−4) = −3" + Ms,
      "M − m = 8 − 4 = 4" + Nb + "кг"}},
};

class StepWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(StepWordsTest, CarryTheStepsNumbers) {
    const WordsCase& c = GetParam();
    // A negative gas speed never reaches the target: the run ends when the mass reaches 0.
    const auto run = RecordedRun::Record(c.input, EscapeSpeed);
    ASSERT_TRUE(run.has_value());
    const auto step = StepOfRun(*run, c.number);
    ASSERT_TRUE(step.has_value());
    const StepTexts texts = StepWords(c.input, *step, run->count());
    EXPECT_EQ(texts.heading, c.heading);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        if (!c.values[i].empty()) EXPECT_EQ(texts.values[i], c.values[i]) << "value " << i;
    }
    for (std::size_t i = 0; i < c.formulas.size(); ++i) {
        if (!c.formulas[i].empty()) EXPECT_EQ(texts.formulas[i], c.formulas[i]) << "formula " << i;
    }
    // The announcement reads every value after the heading.
    EXPECT_EQ(texts.announcement.rfind(texts.heading + ": ", 0), 0u);
    for (const auto& value : texts.values) EXPECT_NE(texts.announcement.find(value), std::string::npos) << value;
}

INSTANTIATE_TEST_SUITE_P(Steps, StepWordsTest, ::testing::ValuesIn(wordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaySpeedWordsTest, TakeTheCountsForm) {
    EXPECT_EQ(PlaySpeedWords(1), "1" + Nb + "шаг в" + Nb + "секунду");
    EXPECT_EQ(PlaySpeedWords(10), "10" + Nb + "шагов в" + Nb + "секунду");
    EXPECT_EQ(PlaySpeedWords(100), "100" + Nb + "шагов в" + Nb + "секунду");
    EXPECT_EQ(PlaySpeedWords(2), "2" + Nb + "шага в" + Nb + "секунду");
}

struct JumpCase {
    const char* name;
    const char* text;
    std::optional<std::int64_t> jump;
};

void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }

const JumpCase jumpCases[] = {
    {"plain", "1000", 1000},           {"grouped", "1 000 000", 1000000},       {"blanks_around", " 25\t", 25},
    {"exponent", "1e6", 1000000},      {"most", "1e15", 1'000'000'000'000'000}, {"past_the_most", "1e16", std::nullopt},
    {"zero", "0", std::nullopt},       {"negative", "-5", std::nullopt},        {"fraction", "2,5", std::nullopt},
    {"empty", "", std::nullopt},       {"blank", "\u00A0", std::nullopt},       {"not_a_number", "много", std::nullopt},
    {"infinity", "inf", std::nullopt},
};

class ReadJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(ReadJumpTest, TakesWholeCountsAndNamesTheField) {
    const JumpCase& c = GetParam();
    const JumpReading reading = ReadJump(c.text);
    EXPECT_EQ(reading.jump, c.jump);
    if (c.jump) {
        EXPECT_TRUE(reading.refusal.empty());
    } else {
        EXPECT_EQ(reading.refusal, "«Прыжок»: «" + std::string(c.text) +
                                       "» — не число выбросов; введите целое число от 1 до 1" + Thin + "000" + Thin +
                                       "000" + Thin + "000" + Thin + "000" + Thin + "000.");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadJumpTest, ::testing::ValuesIn(jumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
