// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Axis tickers whose labels read as the study's sentences and tables do
// (AxisNumber: a point, groups of three, powers of ten only far out), not
// in the locale's "2,5E+06", so that a chart and the text beside it agree.
// Given their axis, they also keep its labels apart: as many ticks as the
// axis has room for at its font, fewer on a short axis or in large text,
// so that no label runs into the next.
#pragma once

#include <qcustomplot.h>

namespace zarvel {

// A linear axis's ticker.
QSharedPointer<QCPAxisTicker> ReadingTicker(QCPAxis* axis = nullptr);
// A logarithmic axis's ticker, a tick at each power of ten where there is room.
QSharedPointer<QCPAxisTickerLog> ReadingLogTicker(QCPAxis* axis = nullptr);

}  // namespace zarvel
