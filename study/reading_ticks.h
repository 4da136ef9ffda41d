// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Axis tickers whose labels read as the study's sentences and tables do
// (AxisNumber: a point, groups of three, powers of ten only far out), not
// in the locale's "2,5E+06", so that a chart and the text beside it agree.
#pragma once

#include <qcustomplot.h>

namespace zarvel {

// A linear axis's ticker.
QSharedPointer<QCPAxisTicker> ReadingTicker();
// A logarithmic axis's ticker, a tick at each power of ten.
QSharedPointer<QCPAxisTickerLog> ReadingLogTicker();

}  // namespace zarvel
