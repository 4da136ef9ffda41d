// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block of lines above a chart that is saved or printed, UTF-8: a page
// handed out in a lesson must say by itself which program, which inputs and
// which result it shows, and what is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/ejection.h"

namespace zarvel {

struct ChartTitleBlock {
    std::string heading;  // the program and its target
    std::string inputs;   // M0, V0, m and u
    std::string outcome;  // count, speed and mass, or the reason the run stopped
    std::string shows;    // what the chart shows
    // What the chart's owner says of it beside the chart on screen, a
    // paragraph each, so that the page says it too; none for the run's chart.
    std::vector<std::string> notes;
};

// The program a target belongs to and the target: "zarvel2: вторая космическая
// скорость, цель 11200 м/с"; a target of neither program is named by its speed only.
std::string ProgramHeading(float targetSpeed);

// The title block of a chart of `input`'s run to `targetSpeed`, which ended
// with `outcome`; `caption` says what the chart shows (a view's choice).
ChartTitleBlock ChartTitleBlockOf(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                                  std::string_view caption);

// What the convergence series' chart shows.
inline constexpr std::string_view
    ConvergenceChartCaption = "Разность непрерывной скорости и скорости программы по размеру порции m/2^K";

}  // namespace zarvel
