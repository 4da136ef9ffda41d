// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a program takes to put its window on screen, for
// scripts/startup_benchmark.sh: the moment the window system first exposes a
// window, on the clock the script reads before it starts the program.
#pragma once

namespace zarvel {

// The variable that asks for the report; unset, the program starts as always.
inline constexpr char FirstExposeClockVariable[] = "ZARVEL_FIRST_EXPOSE_CLOCK";

// When FirstExposeClockVariable is set: at the first expose of any window
// (on X11, once the server has mapped it) prints the monotonic clock
// (CLOCK_MONOTONIC, whole nanoseconds) as one line on standard error and ends
// the program as Ctrl+Q does. Call once, with the application made, before
// the window is shown.
void ReportFirstExposeWhenAsked();

}  // namespace zarvel
