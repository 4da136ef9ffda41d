// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The views of the study chart, each described once: the table ChartViews
// holds a row per view with the key and the value it draws, how its key axis
// runs over the states and what is drawn beside the program's curve. The
// chart builds its points and the windows their choice of views from this
// table only; the words of each view are in text/chart_view_words.h.
// Adding a view is one row here and its words there.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>

#include "calc/ejection_walk.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/refusal.h"
#include "calc/rocket_comparison.h"

namespace zarvel {

// Names a view; the rows of ChartViews give the order in which they are offered.
enum class ChartView {
    ByEjection,  // speed against the ejection number
    ByLogMass,   // speed against ln(M0/M): the rocket equation is a straight line of slope u
    Difference,  // continuous speed minus the program's, against the ejection number
};

// How the key axis runs over the states, and so how a range of keys is
// turned into the states it covers.
enum class ChartScale {
    EjectionNumber,  // linear in n: the keys lo … hi are the states ⌊lo⌋ … ⌈hi⌉
    LogMassRatio,    // ln(M0/M): found through the run's MassIndex, columns at equal steps of the key
};

// The points a column of states is drawn with: its first value, its extremes
// and its last.
struct ColumnPoints {
    double first;
    double minimum;
    double maximum;
    double last;
};

struct ChartViewRow {
    ChartView view;
    ChartScale scale;
    // A state's key, as `scale` runs: its count or ln(M0/M); nothing where it has none.
    std::optional<double> (*key)(const EjectionInput& input, const EjectionState& state);
    // The program's curve at a state; nothing where it has no point.
    std::optional<double> (*value)(const EjectionInput& input, const EjectionState& state);
    // The same for a column the engine summarised.
    std::optional<ColumnPoints> (*columnValue)(const ColumnSummary& column);
    // The value marked at the final state, where it exists.
    std::optional<double> (*finalValue)(const EjectionState& last, const RocketComparison& comparison);
    // The values are speeds: the continuous speed V0 + u·ln(M0/M) is drawn
    // beside the program's, and the target speed across the chart.
    bool drawsContinuous;
    bool drawsTarget;
    // Drawn state by state, the program's curve holds each value until the
    // next ejection (steps) rather than joining the points.
    bool steps;
};

// The parts the rows are made of.
namespace chart_parts {

inline std::optional<double> CountKey(const EjectionInput&, const EjectionState& state) {
    return static_cast<double>(state.Count);
}

inline std::optional<double> LogMassKey(const EjectionInput& input, const EjectionState& state) {
    return LogMassRatio(input, state.ShipMass);
}

inline std::optional<double> Speed(const EjectionInput&, const EjectionState& state) { return state.Speed; }

// The continuous speed minus the program's, where the continuous speed exists.
inline std::optional<double> Gap(const EjectionInput& input, const EjectionState& state) {
    const auto continuous = ContinuousSpeedAt(input, state.ShipMass);
    if (!continuous.Value) {
        return std::nullopt;
    }
    return *continuous.Value - static_cast<double>(state.Speed);
}

inline std::optional<ColumnPoints> ColumnSpeeds(const ColumnSummary& column) {
    return ColumnPoints{column.FirstSpeed, column.MinSpeed, column.MaxSpeed, column.LastSpeed};
}

inline std::optional<ColumnPoints> ColumnGaps(const ColumnSummary& column) {
    if (!column.HasGap) {
        return std::nullopt;
    }
    return ColumnPoints{column.FirstGap, column.MinGap, column.MaxGap, column.LastGap};
}

inline std::optional<double> FinalSpeed(const EjectionState& last, const RocketComparison&) { return last.Speed; }

inline std::optional<double> FinalGap(const EjectionState&, const RocketComparison& comparison) {
    return comparison.Gap.Value;
}

}  // namespace chart_parts

// Every view, in the order they are offered.
inline constexpr std::array ChartViews{
    ChartViewRow{
        .view = ChartView::ByEjection,
        .scale = ChartScale::EjectionNumber,
        .key = chart_parts::CountKey,
        .value = chart_parts::Speed,
        .columnValue = chart_parts::ColumnSpeeds,
        .finalValue = chart_parts::FinalSpeed,
        .drawsContinuous = true,
        .drawsTarget = true,
        .steps = true,
    },
    ChartViewRow{
        .view = ChartView::ByLogMass,
        .scale = ChartScale::LogMassRatio,
        .key = chart_parts::LogMassKey,
        .value = chart_parts::Speed,
        .columnValue = chart_parts::ColumnSpeeds,
        .finalValue = chart_parts::FinalSpeed,
        .drawsContinuous = true,
        .drawsTarget = true,
        .steps = true,
    },
    ChartViewRow{
        .view = ChartView::Difference,
        .scale = ChartScale::EjectionNumber,
        .key = chart_parts::CountKey,
        .value = chart_parts::Gap,
        .columnValue = chart_parts::ColumnGaps,
        .finalValue = chart_parts::FinalGap,
        .drawsContinuous = false,
        .drawsTarget = false,
        .steps = false,
    },
};

// The row of `view`; a view without a row stops the build where it is asked for.
constexpr const ChartViewRow& ChartViewRowOf(ChartView view) {
    for (const auto& row : ChartViews) {
        if (row.view == view) {
            return row;
        }
    }
    detail::Refuse<std::logic_error>("a chart view without a row in ChartViews");
}

}  // namespace zarvel
