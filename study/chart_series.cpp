// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/chart_series.h"

#include <utility>

namespace zarvel {
namespace {

PlotCurve ToPlotCurve(const ChartCurve& curve) {
    return {QVector<double>(curve.keys.begin(), curve.keys.end()),
            QVector<double>(curve.values.begin(), curve.values.end())};
}

}  // namespace

ChartSeries ToChartSeries(ChartData data) {
    return {std::move(data.columns), ToPlotCurve(data.program), ToPlotCurve(data.continuous)};
}

}  // namespace zarvel
