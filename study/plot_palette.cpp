// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/plot_palette.h"

#include <QPalette>

#include <qcustomplot.h>

namespace zarvel {

// Copies palette colours into the plot's background and its xAxis and yAxis, so a later change of
// palette shows only after another call, and the replot is left to the caller.
void ApplyAxisPalette(QCustomPlot& plot, const QPalette& colours) {
    const QColor text = colours.color(QPalette::Text);
    const QColor grid = colours.color(QPalette::Mid);
    plot.setBackground(colours.color(QPalette::Base));
    for (auto* axis : {plot.xAxis, plot.yAxis}) {
        axis->setBasePen(QPen(text));
        axis->setTickPen(QPen(text));
        axis->setSubTickPen(QPen(text));
        axis->setTickLabelColor(text);
        axis->setLabelColor(text);
        // Width 0 makes a cosmetic pen, one pixel wide at any scale.
        axis->grid()->setPen(QPen(grid, 0, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(grid));
    }
}

}  // namespace zarvel
