// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of each view of the study chart (calc/chart_views.h), UTF-8:
// how the view is offered, its axes, its curves and the label of its final
// state. Every row of ChartViews has its words here, or the build stops.
#pragma once

#include <string>
#include <string_view>

#include "calc/chart_views.h"
#include "calc/ejection_walk.h"

namespace zarvel {

struct ChartViewWords {
    ChartView view;
    std::string_view choice;     // the item in the choice of views
    std::string_view keyAxis;    // the label under the key axis
    std::string_view valueAxis;  // the label beside the value axis
    std::string_view program;    // the program's curve in the legend
    // The label of the final state `last`, `value` being what the view marks there.
    std::string (*finalLabel)(const EjectionState& last, double value);
};

// The words of `view`.
const ChartViewWords& ChartViewWordsOf(ChartView view);

// The label on the target's line: "Цель: 11 200 м/с".
std::string TargetLineLabel(float targetSpeed);

// What a screen reader says for the chart: its last state, `label` being
// the final state's label.
std::string LastStateDescription(std::string_view label);

// The continuous curve in the legend of the views that draw it. Its formula,
// like every formula in these words, is joined so that it never wraps inside.
inline constexpr std::string_view ContinuousCurveName = "Непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M)";
// The band between the sums of the gains against the ship before and after each throw.
inline constexpr std::string_view RuleBandName = "Между правилами «до» и «после выброса»";

}  // namespace zarvel
