// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart's points (calc/chart_data.h) as the plot takes them, in QVectors.
#pragma once

#include <QVector>

#include <vector>

#include "calc/chart_data.h"
#include "calc/recorded_run.h"

namespace zarvel {

struct PlotCurve {
    QVector<double> keys;
    QVector<double> values;
};

struct ChartSeries {
    std::vector<ColumnSummary> columns;  // as in ChartData
    PlotCurve program;
    PlotCurve continuous;
};

ChartSeries ToChartSeries(ChartData data);

}  // namespace zarvel
