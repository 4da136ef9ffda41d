// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task mode's check: the pupil's answer against a run of 977 ejections
// that reached 11253.537 m/s, by count and by speed, right, too large, too
// small and unreadable, in the sentence the page shows.
#include "text/task_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace zarvel {
namespace {

// Drives the answer check in the two steps a caller takes: CheckAnswer turns the typed text into a
// reading and a direction, and AnswerSentence words that same check. Both calls get the same kind,
// text, count and speed, so the sentence agrees with the verdict. The table rows pin all three
// results, and their sentences are joined from shared strings that repeat this count and the speed
// below, so a change to either number must reach those strings too.
constexpr std::int64_t Count = 977;
// The nearest single is about 11253.537109, and neighbours here are roughly 0.001 apart. That is
// why a typed 11253.5371 still counts as right while 11253.54 does not.
constexpr float Speed = 11253.537f;

struct AnswerCase {
    const char* name;
    TaskAnswer kind;
    // Passed on raw, with its blanks and line ends. The sentence echoes it on one line:
    // "11253\n537" comes back as «11253 537».
    std::string typed;
    AnswerReading reading;
    // The sign of the answer minus the right value: 1 for 989 against 977, -1 for 976. It is 0 for
    // a right answer and also for a text that was not read, so it means something only together
    // with the reading.
    int direction;
    std::string sentence;
    // Last and with a default, so that rows can leave it out. The standing ship sets it to 0,
    // where a percentage would divide by zero and the sentence therefore gives the difference
    // alone.
    float speed = Speed;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTest, ReadsHoldsAndSaysIt) {
    const AnswerCase& c = GetParam();
    const AnswerCheck check = CheckAnswer(c.kind, c.typed, Count, c.speed);
    // These are EXPECT, not ASSERT, so one run shows whether the reading, the direction or just
    // the wording went wrong.
    EXPECT_EQ(check.reading, c.reading);
    EXPECT_EQ(check.direction, c.direction);
    EXPECT_EQ(AnswerSentence(c.kind, c.typed, check, Count, c.speed), c.sentence);
}

// Serves as the right answer and, in the row that answers 0, as the difference too, because 977 -
// 0 is 977.
const std::string Ejections = "977\u00A0выбросов";
const std::string RightSpeed = "11\u202F253.537\u00A0м/\u2060с";
// Ends every refusal of a count. Whole is judged by value, not by spelling: " 977,0 " is read as
// 977, while 976.5, -1 and 1e16 are numbers but not counts.
const std::string CountAdvice = "введите число выбросов: целое, не меньше 0.";
// Ends every refusal of a speed, whether the text is blank, no number or infinite.
const std::string SpeedAdvice = "введите скорость в м/с: число, дробную часть можно отделять точкой или запятой.";

// Count differences set the noun's form: 977 - 976 gives 1 выброс, 977 - 975 gives 2 выброса, 989
// - 977 gives 12 выбросов. Speed differences add a share of the right speed to two significant
// digits: 3.537 / 11253.537 is 0.0314 %, written 0.031. For 11253.54 the share follows from the
// decimals as shown, 0.003 / 11253.537, hence 0.000027; the stored single's own 0.0029 would give
// 0.000026.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        AnswerCase{"CountRight", TaskAnswer::Count, "977", AnswerReading::Read, 0, "Верно: " + Ejections + "."},
        AnswerCase{"CountRightAsTheBoxesReadIt", TaskAnswer::Count, " 977,0 ", AnswerReading::Read, 0,
                   "Верно: " + Ejections + "."},
        AnswerCase{"CountTooLarge", TaskAnswer::Count, "989", AnswerReading::Read, 1,
                   "Неверно: ваш ответ больше на 12\u00A0выбросов. Верный ответ — " + Ejections + "."},
        AnswerCase{"CountOneTooSmall", TaskAnswer::Count, "976", AnswerReading::Read, -1,
                   "Неверно: ваш ответ меньше на 1\u00A0выброс. Верный ответ — " + Ejections + "."},
        AnswerCase{"CountTwoTooSmall", TaskAnswer::Count, "975", AnswerReading::Read, -1,
                   "Неверно: ваш ответ меньше на 2\u00A0выброса. Верный ответ — " + Ejections + "."},
        AnswerCase{"CountZero", TaskAnswer::Count, "0", AnswerReading::Read, -1,
                   "Неверно: ваш ответ меньше на " + Ejections + ". Верный ответ — " + Ejections + "."},
        AnswerCase{"CountFarTooLargeIsGrouped", TaskAnswer::Count, "1000977", AnswerReading::Read, 1,
                   "Неверно: ваш ответ больше на 1\u202F000\u202F000\u00A0выбросов. Верный ответ — " + Ejections + "."},
        AnswerCase{"CountFraction", TaskAnswer::Count, "976.5", AnswerReading::NotCount, 0,
                   "В поле «Ваш ответ» введено «976.5», а это не число выбросов: " + CountAdvice},
        AnswerCase{"CountBelowZero", TaskAnswer::Count, "-1", AnswerReading::NotCount, 0,
                   "В поле «Ваш ответ» введено «-1», а это не число выбросов: " + CountAdvice},
        AnswerCase{"CountPastAnyRun", TaskAnswer::Count, "1e16", AnswerReading::NotCount, 0,
                   "В поле «Ваш ответ» введено «1e16», а это не число выбросов: " + CountAdvice},
        AnswerCase{"CountWord", TaskAnswer::Count, "много", AnswerReading::NotNumber, 0,
                   "В поле «Ваш ответ» введено «много», а это не число: " + CountAdvice},
        AnswerCase{"CountBlank", TaskAnswer::Count, "", AnswerReading::Blank, 0,
                   "Поле «Ваш ответ» пусто: " + CountAdvice},
        AnswerCase{"SpeedRight", TaskAnswer::Speed, "11253.537", AnswerReading::Read, 0, "Верно: " + RightSpeed + "."},
        AnswerCase{"SpeedRightWithAComma", TaskAnswer::Speed, "11253,537", AnswerReading::Read, 0,
                   "Верно: " + RightSpeed + "."},
        // Within the single's rounding: the box would show the same.
        AnswerCase{"SpeedRightToMoreDigits", TaskAnswer::Speed, "11253.5371", AnswerReading::Read, 0,
                   "Верно: " + RightSpeed + "."},
        AnswerCase{"SpeedTooSmall", TaskAnswer::Speed, "11250", AnswerReading::Read, -1,
                   "Неверно: ваш ответ меньше на 3.537\u00A0м/\u2060с (0.031\u00A0%). Верный ответ — " + RightSpeed +
                       "."},
        // Past the box's digits by one in its last place shown but one.
        AnswerCase{"SpeedTooLargeInTheThirdDecimal", TaskAnswer::Speed, "11253.54", AnswerReading::Read, 1,
                   "Неверно: ваш ответ больше на 0.003\u00A0м/\u2060с (0.000027\u00A0%). Верный ответ — " + RightSpeed +
                       "."},
        AnswerCase{"SpeedFromAStandingShipHasNoPercent", TaskAnswer::Speed, "5", AnswerReading::Read, 1,
                   "Неверно: ваш ответ больше на 5\u00A0м/\u2060с. Верный ответ — 0\u00A0м/\u2060с.", 0.0f},
        AnswerCase{"SpeedInfinite", TaskAnswer::Speed, "∞", AnswerReading::NotFinite, 0,
                   "В поле «Ваш ответ» введено «∞», а скорость — конечное число: " + SpeedAdvice},
        AnswerCase{"SpeedWithItsUnit", TaskAnswer::Speed, "11253 м/с", AnswerReading::NotNumber, 0,
                   "В поле «Ваш ответ» введено «11253 м/с», а это не число: " + SpeedAdvice},
        AnswerCase{"SpeedPastedOnTwoLines", TaskAnswer::Speed, "11253\n537", AnswerReading::NotNumber, 0,
                   "В поле «Ваш ответ» введено «11253 537», а это не число: " + SpeedAdvice},
        AnswerCase{"SpeedBlanksOnly", TaskAnswer::Speed, " \u00A0", AnswerReading::Blank, 0,
                   "Поле «Ваш ответ» пусто: " + SpeedAdvice}),
    [](const auto& info) { return info.param.name; });

// The button's name is compared with both its spaces, so the sentence has to change together with
// the label it quotes.
TEST(NothingToCheckTest, NamesTheCommandsAsTheFormWritesThem) {
    EXPECT_EQ(NothingToCheck(),
              "Проверять пока нечего: нажмите «Выполнить  рассчет», затем введите ответ и нажмите «Проверить».");
}

}  // namespace
}  // namespace zarvel
