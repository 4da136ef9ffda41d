// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/convergence_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zarvel {
namespace {

// The smallest and largest of some values.
struct Span {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Add(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool Empty() const { return !(low <= high); }
};

// A logarithmic axis around the span, a factor `below` under it and `above` over it.
AxisRange LogRange(const Span& span, double below, double above) {
    return span.Empty() ? AxisRange{0.1, 10.0} : AxisRange{span.low / below, span.high * above};
}

// A linear axis around the span with a twelfth of it (or of its size) to spare.
AxisRange LinearRange(const Span& span) {
    if (span.Empty()) {
        return {0.0, 1.0};
    }
    const double margin = span.high > span.low ? (span.high - span.low) / 12.0
                                               : std::max(std::abs(span.high) / 12.0, 0.5);
    return {span.low - margin, span.high + margin};
}

bool Finite(const Quantity<double>& gap) { return gap.Value && std::isfinite(*gap.Value); }

}  // namespace

ConvergenceChart ConvergenceChartOf(std::span<const ConvergenceRow> rows, float portion) {
    ConvergenceChart chart;
    // Only these rows count: a range or scale left from another series would
    // hide them (a log axis kept for negative gaps shows nothing).
    chart.Logarithmic = !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const ConvergenceRow& row) {
        return row.Exact.Gap.Value && *row.Exact.Gap.Value > 0.0;
    });
    const bool logarithmic = chart.Logarithmic;
    Span portions;
    Span values;
    for (const auto& row : rows) {
        if (!(row.Portion > 0.0f)) {
            continue;  // no place on the logarithmic portion axis
        }
        portions.Add(row.Portion);
        for (const auto& gap : {row.Gap, row.Exact.Gap, row.CombinedGap}) {
            if (Finite(gap) && (!logarithmic || *gap.Value > 0.0)) {
                values.Add(*gap.Value);
            }
        }
    }
    // The range follows the gaps drawn; room below them only where a gap the
    // logarithmic axis cannot hold is marked at its edge.
    const bool marksBelow = logarithmic && std::any_of(rows.begin(), rows.end(), [](const ConvergenceRow& row) {
                                return row.Portion > 0.0f && Finite(row.Gap) && !(*row.Gap.Value > 0.0);
                            });
    chart.Gaps = logarithmic ? LogRange(values, marksBelow ? 6.0 : 1.5, 1.5) : LinearRange(values);
    // Below every drawn gap and above the axis' edge.
    const double edge = logarithmic ? chart.Gaps.Lower * 2.0 : 0.0;

    std::vector<const ConvergenceRow*> sorted;
    sorted.reserve(rows.size());
    for (const auto& row : rows) {
        sorted.push_back(&row);
    }
    // Rising portions, as both charting libraries take their points: the
    // rows from the last K to the first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return a->Portion < b->Portion || (a->Portion == b->Portion && a->K > b->K);
    });
    for (const auto* row : sorted) {
        if (!(row->Portion > 0.0f)) {
            continue;
        }
        const double key = row->Portion;
        std::optional<double> shownAt;
        if (Finite(row->Gap)) {
            if (!logarithmic || *row->Gap.Value > 0.0) {
                chart.ProgramGaps.push_back({key, *row->Gap.Value});
                shownAt = *row->Gap.Value;
            } else {
                chart.BelowAxis.push_back({key, edge});
                shownAt = edge;
            }
        }
        if (Finite(row->Exact.Gap)) {
            chart.ExactGaps.push_back({key, *row->Exact.Gap.Value});
            shownAt = shownAt ? shownAt : row->Exact.Gap.Value;
        }
        // Below the exact gap by the factor the portion's square gives: a
        // logarithmic axis holds only the positive ones, rounding aside.
        if (Finite(row->CombinedGap) && (!logarithmic || *row->CombinedGap.Value > 0.0)) {
            chart.CombinedGaps.push_back({key, *row->CombinedGap.Value});
        }
        if (ShowsPrecision(*row) && shownAt) {
            chart.Marked.push_back({key, *shownAt});
        }
    }
    if (portions.Empty() && portion > 0.0f) {
        portions.Add(portion);
    }
    chart.Portions = LogRange(portions, 1.5, 1.5);
    return chart;
}

}  // namespace zarvel
