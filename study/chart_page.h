// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A chart as a page to hand out: the title block above the plot, in print
// colours whatever the screen's theme, on a PDF page (A4 landscape, vector),
// a PNG of that page, or the printer's page. Whatever graphs and items the
// plot holds are drawn, as the plot holds them.
#pragma once

#include <QRectF>
#include <QString>

#include "text/chart_title_block.h"

class QCPPainter;
class QCustomPlot;
class QPrinter;

namespace zarvel {

// How a save ended.
enum class ChartSaveResult {
    Saved,
    UnknownEnding,  // the name ends neither in .pdf nor in .png
    NotWritten,     // the file could not be written
};

// Draws the page on `painter`'s device within `page` (device pixels): the
// title block at the top, the plot below it, both on white. The plot is
// drawn at its own layout for the page's size, in pixels of 1/96 inch.
void PaintChartPage(QCustomPlot& plot, QCPPainter& painter, const QRectF& page, const ChartTitleBlock& title);

// Writes the page as a vector PDF on A4 landscape.
bool SaveChartPdf(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName);

// Writes the page as a PNG of an A4 landscape page at 192 pixels an inch.
bool SaveChartPng(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName);

// A PDF or a PNG by the name's ending, in either case.
ChartSaveResult SaveChart(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName);

// Prints the page on the printer's page size, as the printer is set up.
bool PrintChart(QCustomPlot& plot, const ChartTitleBlock& title, QPrinter& printer);

}  // namespace zarvel
