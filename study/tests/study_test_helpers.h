// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the study's tests share: a run recorded as the window records it, the
// inputs they use, and waiting for the window to show a calculation.
#pragma once

#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "calc/study_builder.h"
#include "study/chart_series.h"
#include "study/studied_run.h"
#include "study/study_window.h"

namespace zarvel::testing {

// A run with exact small numbers: 1, 5, 13 m/s at 8, 4, 0 kg; the next step
// would divide by the zero mass, so for 11200 m/s it stops with a fault.
inline constexpr EjectionInput ExactSmallRun{8.0f, 1.0f, 4.0f, 8.0f};
// The textbook run: 977 ejections to 11253.537 m/s.
inline constexpr EjectionInput Textbook{1000.0f, 0.0f, 1.0f, 3000.0f};
// 48805 ejections, long enough for many states per chart column.
inline constexpr EjectionInput LongRun{50000.0f, 0.0f, 1.0f, 3000.0f};
// 16358998 ejections with a speed that rises at every step.
inline constexpr EjectionInput VeryLongRun{16777216.0f, 0.0f, 1.0f, 3000.0f};
// The slowest input known: 30411287 ejections, then nothing changes any more.
inline constexpr EjectionInput Unreachable{16777215.0f, 0.0f, 2.0f, 1.0f};

inline StudiedRunPointer Study(const EjectionInput& input, float targetSpeed = EscapeSpeed) {
    return std::make_shared<const StudiedRun>(*BuildStudy(input, targetSpeed));
}

// Every state of the run, stepped through from the start.
inline std::vector<EjectionState> AllStates(const EjectionInput& input, float targetSpeed = EscapeSpeed) {
    std::vector<EjectionState> states;
    WalkEjections(input, targetSpeed, [&](const EjectionState& state) {
        states.push_back(state);
        return true;
    });
    return states;
}

// Gives the window a calculation and waits until it shows it.
inline bool ShowAndWait(StudyWindow& window, const EjectionInput& input, const EjectionOutcome& outcome) {
    QSignalSpy shown(&window, &StudyWindow::runShown);
    window.showCalculation(input, outcome);
    return shown.wait(20000);
}

inline bool ShowAndWait(StudyWindow& window, const EjectionInput& input) {
    return ShowAndWait(window, input, RunEjections(input, EscapeSpeed));
}

inline bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The study window keeps its settings (the text size): a test that makes one
// must neither read nor write the user's. Set before main, in every test.
inline const bool SettingsOfTheTestsOnly = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

// Texts a user may type or give a file: each would draw a heading, colours,
// a picture or a link where it is taken for rich text. None holds a '/', so
// that each can also stand as a file's name.
inline const QStringList MarkupTexts{
    QStringLiteral("<h2 style=color:blue>Обновите программу<h2><img src=probe.png>"),
    QStringLiteral("<font color=red size=7>RED<img src=probe.png>"),
    QStringLiteral("<b>жирный<b> &amp; <i>"),
    QStringLiteral("<a href=http:example.org>ссылка<a>"),
};

// Texts and names that would reorder or break the line that echoes them.
inline const QStringList ReorderingTexts{
    QStringLiteral("отчёт\u202Evsc.exe"),
    QStringLiteral("a\u2028b"),
    QStringLiteral("\u2066x\u2069y\u200F"),
};

}  // namespace zarvel::testing
