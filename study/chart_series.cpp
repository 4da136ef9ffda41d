// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/chart_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/state_rows.h"

namespace zarvel {
namespace {

// About this many entries in a MassIndex, whatever the run's length.
constexpr std::int64_t IndexEntries = 1 << 16;

// The ln(M0/M) axis as a rising one: a ship of negative mass loses ln(M0/M)
// as it goes, and its keys are mirrored.
double Direction(const MassIndex& index) { return index.logMass.back() < 0.0 ? -1.0 : 1.0; }

// The first state whose mirrored key reaches `key`, interpolated between the
// index entries around it.
double CountAtKey(const MassIndex& index, double direction, double key) {
    const auto& counts = index.counts;
    const auto& logMass = index.logMass;
    const auto keyAt = [&](std::size_t i) { return direction * logMass[i]; };
    // Keys at or outside the ends are answered here, so a one-entry index never reaches the
    // search. The index must not be empty, since front() and back() have no entry to give then;
    // BuildChartData returns before calling in that case.
    if (key <= keyAt(0)) {
        return static_cast<double>(counts.front());
    }
    if (key >= keyAt(logMass.size() - 1)) {
        return static_cast<double>(counts.back());
    }
    // The last entry whose key is below `key`.
    std::size_t low = 0;
    std::size_t high = logMass.size() - 1;
    // The loop keeps keyAt(low) < key <= keyAt(high) and halves the gap until the two are
    // neighbours. This relies on the mirrored keys never falling from one entry to the next.
    while (high - low > 1) {
        const auto middle = (low + high) / 2;
        (keyAt(middle) < key ? low : high) = middle;
    }
    const double span = keyAt(high) - keyAt(low);
    // Linear between the two entries: with counts 100 and 200 at keys 0.2 and 0.4, the key 0.3
    // gives a share of 0.5 and the count 150. The result may be fractional, so callers round it
    // themselves.
    const double share = span > 0.0 ? (key - keyAt(low)) / span : 1.0;
    return static_cast<double>(counts[low]) + share * static_cast<double>(counts[high] - counts[low]);
}

void Append(ChartCurve& curve, double key, double value) {
    curve.keys.append(key);
    curve.values.append(value);
}

// A column's first value, its extremes in the order the column passes them,
// and its last.
void AppendColumn(ChartCurve& curve, double key, double first, double minimum, double maximum, double last) {
    Append(curve, key, first);
    // The order is taken from the column's ends: 5 to 7 with extremes 2 and 9 gives 5, 2, 9, 7,
    // and 7 to 5 gives 7, 9, 2, 5. All four points share one key, so a line through them draws an
    // upright stroke.
    if (last >= first) {
        Append(curve, key, minimum);
        Append(curve, key, maximum);
    } else {
        Append(curve, key, maximum);
        Append(curve, key, minimum);
    }
    Append(curve, key, last);
}

void Mirror(ChartCurve& curve) {
    // Keys and values are reversed together so that the pairs hold. Keys 1, 2, 3 become -3, -2,
    // -1, which still rise.
    std::reverse(curve.keys.begin(), curve.keys.end());
    std::reverse(curve.values.begin(), curve.values.end());
    for (auto& key : curve.keys) {
        key = -key;
    }
}

// The points of the states first … last, each at the key `keyOf` gives it.
template <class KeyOf>
ChartData StateByState(const RecordedRun& run, ChartView view, std::int64_t first, std::int64_t last, KeyOf keyOf) {
    ChartData data;
    const auto& input = run.input();
    ForEachState(run, first, last, {}, [&](const EjectionState& state) {
        const auto key = keyOf(state);
        if (!key) {
            return true;
        }
        const auto continuous = ContinuousSpeedAt(input, state.ShipMass);
        // In the Difference view `program` holds the gap, continuous minus program, and
        // `continuous` stays empty: 10.5 against 10.0 gives 0.5. A state without a continuous
        // speed has no gap and is left out there, while the other views still draw its program
        // speed.
        if (view == ChartView::Difference) {
            if (continuous.Value) {
                Append(data.program, *key, *continuous.Value - static_cast<double>(state.Speed));
            }
        } else {
            Append(data.program, *key, state.Speed);
            if (continuous.Value) {
                Append(data.continuous, *key, *continuous.Value);
            }
        }
        return true;
    });
    return data;
}

// The points of the engine's column summaries, column i at keys[i].
ChartData FromColumns(std::vector<ColumnSummary> columns, const std::vector<double>& keys, ChartView view) {
    ChartData data;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        const double key = keys[i];
        if (view == ChartView::Difference) {
            if (column.HasGap) {
                AppendColumn(data.program, key, column.FirstGap, column.MinGap, column.MaxGap, column.LastGap);
            }
            continue;
        }
        AppendColumn(data.program, key, column.FirstSpeed, column.MinSpeed, column.MaxSpeed, column.LastSpeed);
        // A gap is added back to the program speed of the same state to get the continuous one:
        // 100 with a gap of 2.5 gives 102.5.
        if (column.HasGap) {
            // The continuous speed follows the mass, which only ever moves one
            // way: a column's first and last are its extremes.
            Append(data.continuous, key, static_cast<double>(column.FirstSpeed) + column.FirstGap);
            Append(data.continuous, key, static_cast<double>(column.LastSpeed) + column.LastGap);
        }
    }
    // Moved only after the loop, which reads the columns by reference.
    data.columns = std::move(columns);
    return data;
}

}  // namespace

std::optional<double> LogMassRatio(const EjectionInput& input, float mass) {
    const double ratio = static_cast<double>(input.ShipMass) / static_cast<double>(mass);
    // Two negative masses give a positive ratio and pass. A mass of zero gives infinity or NaN;
    // the negated comparison catches NaN as well as ratios of zero or less.
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        return std::nullopt;
    }
    return std::log(ratio);
}

std::optional<MassIndex> BuildMassIndex(const RecordedRun& run, std::stop_token stop) {
    MassIndex index;
    const auto count = run.count();
    // Rounded up, so that the count + 1 states from 0 to count give at most IndexEntries regular
    // entries: 65,535 gives a stride of 1, 65,536 gives 2, and 1,000,001 gives 16.
    const auto stride = std::max<std::int64_t>(1, (count + IndexEntries) / IndexEntries);
    std::int64_t lastCount = -1;
    double lastKey = 0.0;
    const bool ran = ForEachState(run, 0, count, stop, [&](const EjectionState& state) {
        const auto key = LogMassRatio(run.input(), state.ShipMass);
        if (!key) {
            return false;  // the mass has changed sign or become infinite: it stays so
        }
        if (state.Count % stride == 0) {
            index.counts.push_back(state.Count);
            index.logMass.push_back(*key);
        }
        lastCount = state.Count;
        lastKey = *key;
        return true;
    });
    if (!ran) {
        return std::nullopt;
    }
    // The last state with a key closes the index even when it is off the stride: at a stride of
    // 16, state 1,000,001 follows the entry for 1,000,000. back() has an entry here, because state
    // 0 is a multiple of any stride.
    if (lastCount >= 0 && index.counts.back() != lastCount) {
        index.counts.push_back(lastCount);
        index.logMass.push_back(lastKey);
    }
    return index;
}

std::optional<std::pair<double, double>> FullKeyRange(const RecordedRun& run, const MassIndex& index,
                                                      ChartView view) {
    if (view != ChartView::ByLogMass) {
        return std::pair{0.0, static_cast<double>(run.count())};
    }
    if (index.counts.empty()) {
        return std::nullopt;
    }
    // The logarithm falls from front to back for a ship of negative mass: masses -100 to -200 give
    // 0 to about -0.69, returned as -0.69 … 0.
    const auto [low, high] = std::minmax(index.logMass.front(), index.logMass.back());
    return std::pair{low, high};
}

ChartData BuildChartData(const RecordedRun& run, const MassIndex& index, ChartView view, double lo, double hi,
                         int columns) {
    columns = std::max(columns, 1);
    // A summarised column takes four program points, so up to four states a column cost no more
    // when drawn singly: 800 columns allow 3200 states. The product is taken in 64 bits.
    const auto stateByStateLimit = static_cast<std::int64_t>(columns) * 4;

    if (view != ChartView::ByLogMass) {
        const auto count = run.count();
        // Rounded outwards to whole states, so 2.3 … 7.6 becomes 2 … 8. The lower bound `first` in
        // the second clamp keeps the range from turning round.
        const auto first = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(lo)), 0, count);
        const auto last = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(hi)), first, count);
        if (last - first + 1 <= stateByStateLimit) {
            return StateByState(run, view, first, last, [](const EjectionState& state) {
                return std::optional<double>(static_cast<double>(state.Count));
            });
        }
        auto summaries = run.Decimate(first, last, columns);
        std::vector<double> keys;
        keys.reserve(summaries.size());
        for (const auto& column : summaries) {
            // A column stands at the middle of its states: 100 to 199 gives 149.5.
            keys.push_back(0.5 * static_cast<double>(column.FirstCount + column.LastCount));
        }
        return FromColumns(std::move(summaries), keys, view);
    }

    // Written as a negation so that a NaN at either end is refused along with a reversed range.
    if (index.counts.empty() || !(hi >= lo)) {
        return {};
    }
    const double direction = Direction(index);
    double from = direction * lo;
    double to = direction * hi;
    // From here to the final mirroring the work is in keys that rise with the count. With
    // direction -1, -0.7 … -0.2 becomes 0.7 … 0.2 and is swapped to 0.2 … 0.7.
    if (from > to) {
        std::swap(from, to);
    }
    const auto logMassLast = index.counts.back();
    // The index is exact only at its entries: a short range is widened to the
    // entries around it and then keyed state by state.
    const auto firstCount = static_cast<std::int64_t>(std::floor(CountAtKey(index, direction, from)));
    const auto lastCount = static_cast<std::int64_t>(std::ceil(CountAtKey(index, direction, to)));
    ChartData data;
    if (lastCount - firstCount + 1 <= stateByStateLimit) {
        const auto stride = index.counts.size() > 1 ? index.counts[1] - index.counts[0] : 1;
        const auto first = std::max<std::int64_t>(0, firstCount - stride);
        const auto last = std::min(logMassLast, lastCount + stride);
        data = StateByState(run, view, first, last, [&](const EjectionState& state) {
            const auto key = LogMassRatio(run.input(), state.ShipMass);
            return key ? std::optional<double>(direction * *key) : std::nullopt;
        });
    } else {
        // Column edges at equal steps of the key; a column narrower than one
        // state joins the next.
        std::vector<std::int64_t> edges;
        std::vector<double> edgeKeys;
        edges.reserve(static_cast<std::size_t>(columns) + 1);
        for (int column = 0; column < columns; ++column) {
            const double key = from + (to - from) * column / columns;
            const auto edge = std::clamp<std::int64_t>(
                static_cast<std::int64_t>(std::ceil(CountAtKey(index, direction, key))), 0, logMassLast);
            // Edges must rise strictly, so an edge that rounds to the same state is dropped with
            // its key. The first edge always enters, which is why back() is valid after the loop.
            if (edges.empty() || edge > edges.back()) {
                edges.push_back(edge);
                edgeKeys.push_back(key);
            }
        }
        // One past the last state, so that this state falls inside the last column.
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
            // Midway between the column's own edge keys: 0.25 and 0.5 give 0.375. If the edge at
            // 0.5 was dropped, the joined column runs from 0.25 to 0.75 and stands at 0.5.
            keys.push_back(0.5 * (edgeKeys[i] + edgeKeys[i + 1]));
        }
        data = FromColumns(std::move(summaries), keys, view);
    }
    // Back to the true sign of ln(M0/M). The columns are reversed with the curves so that both
    // stay in the same order.
    if (direction < 0.0) {
        Mirror(data.program);
        Mirror(data.continuous);
        std::reverse(data.columns.begin(), data.columns.end());
    }
    return data;
}

}  // namespace zarvel
