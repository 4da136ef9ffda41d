// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/task_words.h"

#include "text/form_words.h"
#include "text/number_words.h"
#include "text/quoting.h"

namespace zarvel {

namespace {

// «Ваш ответ» as a message names a box.
std::string Field() { return "«" + std::string(AnswerCaption) + "»"; }

// Only the value that `kind` asks for is used; the other argument is ignored.
std::string RightAnswer(TaskAnswer kind, std::int64_t count, float speed) {
    return kind == TaskAnswer::Count ? GroupedCountPhrase(count, EjectionForms, NoBreakSpace)
                                     : WithUnit(MessageNumber(speed), SpeedUnit);
}

// "на 12 выбросов", "на 3.537 м/с (0.031 %)": the gap as a person reads it;
// seven digits, as many as a single's result shows.
std::string Gap(TaskAnswer kind, const AnswerCheck& check) {
    // The gap is a magnitude without a sign; AnswerSentence puts «больше» or «меньше» before it
    // from check.direction.
    if (kind == TaskAnswer::Count) {
        return "на " + GroupedCountPhrase(check.countGap, EjectionForms, NoBreakSpace);
    }
    std::string gap = "на " + WithUnit(MessageNumber(check.speedGap, 7), SpeedUnit);
    // A negative percentGap marks a result with no percentage, such as a box that shows 0, and the
    // parentheses are then left out.
    if (check.percentGap >= 0.0) {
        // Two digits are enough for the share: 11250 against 11253.537 is 3.537 off, 3.537 /
        // 11253.537 · 100 = 0.0314…, written as 0.031.
        gap += " (" + MessageNumber(check.percentGap, 2) + std::string(NoBreakSpace) + "%)";
    }
    return gap;
}

// A clause to follow a colon: it starts in lower case, and AnswerSentence adds the full stop.
std::string WhatToType(TaskAnswer kind) {
    return kind == TaskAnswer::Count ? "введите число выбросов: целое, не меньше 0"
                                     : "введите скорость в м/с: число, дробную часть можно отделять точкой или запятой";
}

}  // namespace

std::string NothingToCheck() {
    return "Проверять пока нечего: нажмите «" + std::string(CalculateCommand) + "», затем введите ответ и нажмите «" +
           std::string(CheckCommand) + "».";
}

// `check` must be CheckAnswer's result for these same arguments; nothing is compared again here,
// so a mismatched one would give a sentence that contradicts itself.
std::string AnswerSentence(TaskAnswer kind, std::string_view typed, const AnswerCheck& check, std::int64_t count,
                           float speed) {
    // Each unreadable answer returns from its case, and only Read goes on below. A new reading
    // needs its own case: without one it would reach the test of direction, whose default of 0
    // means a right answer.
    switch (check.reading) {
    case AnswerReading::Blank:
        return "Поле " + Field() + " пусто: " + WhatToType(kind) + ".";
    case AnswerReading::NotNumber:
        return "В поле " + Field() + " введено " + Quoted(typed) + ", а это не число: " + WhatToType(kind) + ".";
    case AnswerReading::NotCount:
        return "В поле " + Field() + " введено " + Quoted(typed) + ", а это не число выбросов: " + WhatToType(kind) +
               ".";
    case AnswerReading::NotFinite:
        return "В поле " + Field() + " введено " + Quoted(typed) +
               ", а скорость — конечное число: " + WhatToType(kind) + ".";
    case AnswerReading::Read:
        break;
    }
    // A right speed may have been typed with other digits that round to the same single; the
    // sentence gives the run's value, not the pupil's text.
    if (check.direction == 0) {
        return "Верно: " + RightAnswer(kind, count, speed) + ".";
    }
    // For a count of 977 and an answer of 989, direction is +1 and countGap 12: «больше», "на 12
    // выбросов", then the right answer, 977.
    return std::string("Неверно: ваш ответ ") + (check.direction > 0 ? "больше" : "меньше") + " " + Gap(kind, check) +
           ". Верный ответ — " + RightAnswer(kind, count, speed) + ".";
}

}  // namespace zarvel
