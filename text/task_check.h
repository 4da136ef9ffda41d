// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rule of the page's task mode: a pupil's answer, as typed, held to the
// run's result. The count is right when it is the count; the speed is right
// when it reads as the result box shows it: the answer rounded to a single
// is the single the box writes, so that every text that reads back to the
// box's value is right and every other is off by at least the digits the box
// shows. Plain C++, no words: text/task_words.h says it.
#pragma once

#include <cstdint>
#include <string_view>

namespace zarvel {

// What the pupil is asked for.
enum class TaskAnswer { Count, Speed };

// How the answer's text reads: blank, not a number, a number that is no count
// (a fraction, below 0, past MostAnsweredCount), an infinity for the speed,
// or an answer to hold to the result.
enum class AnswerReading { Blank, NotNumber, NotCount, NotFinite, Read };

// The largest count an answer may name: far past any run, and below 2^53,
// so that the answer and its gap are exact as doubles.
inline constexpr double MostAnsweredCount = 1e15;

struct AnswerCheck {
    AnswerReading reading = AnswerReading::Blank;
    // For a read answer: 0 when right, +1 when larger than the result, −1 when smaller.
    int direction = 0;
    // How far the answer is from the result: ejections for a count; metres
    // per second from the box's value for a speed, and that gap in per cent
    // of it (negative where the box shows 0, of which there is no per cent).
    std::int64_t countGap = 0;
    double speedGap = 0.0;
    double percentGap = -1.0;
};

// `typed` read as the form reads a box and held to the run's `count` or `speed`.
AnswerCheck CheckAnswer(TaskAnswer kind, std::string_view typed, std::int64_t count, float speed);

}  // namespace zarvel
