// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/reading_ticks.h"

#include "qt_support/qt_text.h"
#include "text/messages.h"

namespace zarvel {
namespace {

class LinearTicker : public QCPAxisTicker {
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return ToQString(AxisNumber(tick)); }
};

class LogTicker : public QCPAxisTickerLog {
protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override { return ToQString(AxisNumber(tick)); }
};

}  // namespace

QSharedPointer<QCPAxisTicker> ReadingTicker() { return QSharedPointer<LinearTicker>::create(); }

QSharedPointer<QCPAxisTickerLog> ReadingLogTicker() { return QSharedPointer<LogTicker>::create(); }

}  // namespace zarvel
