// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/for_each_state.h"

namespace zarvel {
namespace {

void Append(ChartCurve& curve, double key, double value) {
    curve.keys.push_back(key);
    curve.values.push_back(value);
}

// A column's first value, its extremes in the order the column passes them,
// and its last.
void AppendColumn(ChartCurve& curve, double key, const ColumnPoints& points) {
    Append(curve, key, points.first);
    if (points.last >= points.first) {
        Append(curve, key, points.minimum);
        Append(curve, key, points.maximum);
    } else {
        Append(curve, key, points.maximum);
        Append(curve, key, points.minimum);
    }
    Append(curve, key, points.last);
}

void Mirror(ChartCurve& curve) {
    std::reverse(curve.keys.begin(), curve.keys.end());
    std::reverse(curve.values.begin(), curve.values.end());
    for (auto& key : curve.keys) {
        key = -key;
    }
}

// The points of the states first … last, each at its key times `direction`.
ChartData StateByState(const RecordedRun& run, const ChartViewRow& row, std::int64_t first, std::int64_t last,
                       double direction) {
    ChartData data;
    const auto& input = run.input();
    ForEachState(run, first, last, {}, [&](const EjectionState& state) {
        const auto key = row.key(input, state);
        if (!key) {
            return true;
        }
        const double at = direction * *key;
        if (const auto value = row.value(input, state)) {
            Append(data.program, at, *value);
        }
        if (row.drawsContinuous) {
            if (const auto continuous = ContinuousSpeedAt(input, state.ShipMass); continuous.Value) {
                Append(data.continuous, at, *continuous.Value);
            }
        }
        return true;
    });
    return data;
}

// The points of the engine's column summaries, column i at keys[i].
ChartData FromColumns(std::vector<ColumnSummary> columns, const std::vector<double>& keys, const ChartViewRow& row) {
    ChartData data;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        const double key = keys[i];
        if (const auto points = row.columnValue(column)) {
            AppendColumn(data.program, key, *points);
        }
        if (row.drawsContinuous && column.HasGap) {
            // The continuous speed follows the mass, which only ever moves one
            // way: a column's first and last are its extremes.
            Append(data.continuous, key, static_cast<double>(column.FirstSpeed) + column.FirstGap);
            Append(data.continuous, key, static_cast<double>(column.LastSpeed) + column.LastGap);
        }
    }
    data.columns = std::move(columns);
    return data;
}

// The keys lo … hi of an axis linear in the ejection number.
ChartData ByEjectionNumber(const RecordedRun& run, const ChartViewRow& row, double lo, double hi, int columns,
                           std::int64_t stateByStateLimit) {
    const auto count = run.count();
    const auto first = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(lo)), 0, count);
    const auto last = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(hi)), first, count);
    if (last - first + 1 <= stateByStateLimit) {
        return StateByState(run, row, first, last, 1.0);
    }
    auto summaries = run.Decimate(first, last, columns);
    std::vector<double> keys;
    keys.reserve(summaries.size());
    for (const auto& column : summaries) {
        keys.push_back(0.5 * static_cast<double>(column.FirstCount + column.LastCount));
    }
    return FromColumns(std::move(summaries), keys, row);
}

// The keys lo … hi of the ln(M0/M) axis, found through the index.
ChartData ByLogMassRatio(const RecordedRun& run, const MassIndex& index, const ChartViewRow& row, double lo, double hi,
                         int columns, std::int64_t stateByStateLimit) {
    if (index.counts.empty() || !(hi >= lo)) {
        return {};
    }
    // The axis as a rising one: a ship of negative mass loses ln(M0/M) as it
    // goes, and its keys are mirrored.
    const double direction = LogMassDirection(index);
    double from = direction * lo;
    double to = direction * hi;
    if (from > to) {
        std::swap(from, to);
    }
    const auto logMassLast = index.counts.back();
    // The index is exact only at its entries: a short range is widened to the
    // entries around it and then keyed state by state.
    const auto firstCount = static_cast<std::int64_t>(std::floor(CountAtLogMass(index, direction, from)));
    const auto lastCount = static_cast<std::int64_t>(std::ceil(CountAtLogMass(index, direction, to)));
    ChartData data;
    if (lastCount - firstCount + 1 <= stateByStateLimit) {
        const auto stride = index.counts.size() > 1 ? index.counts[1] - index.counts[0] : 1;
        const auto first = std::max<std::int64_t>(0, firstCount - stride);
        const auto last = std::min(logMassLast, lastCount + stride);
        data = StateByState(run, row, first, last, direction);
    } else {
        // Column edges at equal steps of the key; a column narrower than one
        // state joins the next.
        std::vector<std::int64_t> edges;
        std::vector<double> edgeKeys;
        edges.reserve(static_cast<std::size_t>(columns) + 1);
        for (int column = 0; column < columns; ++column) {
            const double key = from + (to - from) * column / columns;
            const auto edge = std::clamp<std::int64_t>(
                static_cast<std::int64_t>(std::ceil(CountAtLogMass(index, direction, key))), 0, logMassLast);
            if (edges.empty() || edge > edges.back()) {
                edges.push_back(edge);
                edgeKeys.push_back(key);
            }
        }
        const auto end = std::min(logMassLast, lastCount) + 1;
        if (end > edges.back()) {
            edges.push_back(end);
            edgeKeys.push_back(to);
        }
        if (edges.size() < 2) {
            return {};
        }
        auto summaries = run.DecimateAt(edges);
        std::vector<double> keys;
        keys.reserve(summaries.size());
        for (std::size_t i = 0; i < summaries.size(); ++i) {
            keys.push_back(0.5 * (edgeKeys[i] + edgeKeys[i + 1]));
        }
        data = FromColumns(std::move(summaries), keys, row);
    }
    if (direction < 0.0) {
        Mirror(data.program);
        Mirror(data.continuous);
        std::reverse(data.columns.begin(), data.columns.end());
    }
    return data;
}

}  // namespace

std::optional<std::pair<double, double>> FullKeyRange(const RecordedRun& run, const MassIndex& index, ChartView view) {
    switch (ChartViewRowOf(view).scale) {
    case ChartScale::EjectionNumber:
        return std::pair{0.0, static_cast<double>(run.count())};
    case ChartScale::LogMassRatio: {
        if (index.counts.empty()) {
            return std::nullopt;
        }
        const auto [low, high] = std::minmax(index.logMass.front(), index.logMass.back());
        return std::pair{low, high};
    }
    }
    return std::nullopt;
}

ChartData BuildChartData(const RecordedRun& run, const MassIndex& index, ChartView view, double lo, double hi,
                         int columns) {
    columns = std::max(columns, 1);
    const auto stateByStateLimit = static_cast<std::int64_t>(columns) * 4;
    const auto& row = ChartViewRowOf(view);
    switch (row.scale) {
    case ChartScale::EjectionNumber:
        return ByEjectionNumber(run, row, lo, hi, columns, stateByStateLimit);
    case ChartScale::LogMassRatio:
        return ByLogMassRatio(run, index, row, lo, hi, columns, stateByStateLimit);
    }
    return {};
}

}  // namespace zarvel
