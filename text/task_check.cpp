// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/task_check.h"

#include <cmath>
#include <optional>

#include "text/number_text.h"

namespace zarvel {

namespace {

int Direction(double gap) { return gap > 0.0 ? 1 : (gap < 0.0 ? -1 : 0); }

AnswerCheck CheckCount(double answer, std::int64_t count) {
    AnswerCheck check;
    if (!(answer >= 0.0) || answer > MostAnsweredCount || std::floor(answer) != answer) {
        check.reading = AnswerReading::NotCount;
        return check;
    }
    check.reading = AnswerReading::Read;
    const auto gap = static_cast<std::int64_t>(answer) - count;
    check.direction = gap > 0 ? 1 : (gap < 0 ? -1 : 0);
    check.countGap = gap < 0 ? -gap : gap;
    return check;
}

AnswerCheck CheckSpeed(double answer, float speed) {
    AnswerCheck check;
    if (!std::isfinite(answer)) {
        check.reading = AnswerReading::NotFinite;
        return check;
    }
    check.reading = AnswerReading::Read;
    if (ToSingle(answer) == speed) {
        return check;
    }
    // The gap from the decimal the box shows, not from the single's binary
    // value: 11250 is 3.537 below a box that shows 11253.537.
    const double shown = TextToNumber(SingleToText(speed)).value_or(static_cast<double>(speed));
    const double gap = answer - shown;
    // An answer that rounds to another single lies outside the shown value's
    // rounding interval, which holds the shown value: the gap has its sign.
    check.direction = Direction(gap);
    check.speedGap = std::abs(gap);
    check.percentGap = shown != 0.0 && std::isfinite(shown) ? check.speedGap / std::abs(shown) * 100.0 : -1.0;
    return check;
}

}  // namespace

AnswerCheck CheckAnswer(TaskAnswer kind, std::string_view typed, std::int64_t count, float speed) {
    // TextToNumber reads a blank box as 0; an answer left blank is none.
    if (IsBlankText(typed)) {
        return AnswerCheck{};
    }
    const std::optional<double> answer = TextToNumber(typed);
    if (!answer || std::isnan(*answer)) {
        AnswerCheck check;
        check.reading = AnswerReading::NotNumber;
        return check;
    }
    return kind == TaskAnswer::Count ? CheckCount(*answer, count) : CheckSpeed(*answer, speed);
}

}  // namespace zarvel
