// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/legend_place.h"

#include <QTimer>

#include <qcustomplot.h>

#include "study/label_place.h"

namespace zarvel {

LegendPlace::LegendPlace(QCustomPlot& plot, std::vector<Qt::Alignment> corners, DrawnSource drawn, QObject* parent)
    : QObject(parent), plot_(plot), corners_(std::move(corners)), drawn_(std::move(drawn)) {}

void LegendPlace::place() {
    if (outside_ || !plot_.legend->visible()) {
        return;
    }
    const Drawn drawn = drawn_();
    // The inset layout's own rectangle, within the axis rect's margins: the
    // legend goes into its corners.
    auto* inset = plot_.axisRect()->insetLayout();
    const LegendCorner corner = FreeCorner(plot_.legend->outerRect().size(), inset->rect(), corners_, drawn.avoid,
                                           drawn.curves);
    if (inset->insetAlignment(0) != corner.alignment) {
        inset->setInsetAlignment(0, corner.alignment);
        // The inset layout moves the legend's frame only: its entries are
        // laid out again in it.
        inset->updateLayout();
        plot_.legend->update(QCPLayoutElement::upLayout);
    }
    if (!corner.free) {
        makeRoom();
    }
}

void LegendPlace::makeRoom() {
    if (outside_ || moving_ || !plot_.legend->visible()) {
        return;
    }
    // The plot's layout cannot change while it is being made: the legend
    // moves under it for the next one.
    moving_ = true;
    QTimer::singleShot(0, this, [this] {
        moving_ = false;
        moveOutside();
    });
}

void LegendPlace::moveOutside() {
    if (outside_) {
        return;
    }
    outside_ = true;
    auto* legend = plot_.legend;
    plot_.axisRect()->insetLayout()->take(legend);
    // The wrap first: the new order lays the entries out anew by it.
    legend->setWrap(2);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // One to a row where two side by side would be cut at the plot's width.
    if (legend->minimumOuterSizeHint().width() > plot_.viewport().width()) {
        legend->setWrap(1);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    }
    plot_.plotLayout()->addElement(plot_.plotLayout()->rowCount(), 0, legend);
    // As high as its entries, the rest for the plot.
    plot_.plotLayout()->setRowStretchFactor(plot_.plotLayout()->rowCount() - 1, 0.001);
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void LegendPlace::reset() {
    if (!outside_) {
        return;
    }
    outside_ = false;
    auto* legend = plot_.legend;
    plot_.plotLayout()->take(legend);
    plot_.plotLayout()->simplify();
    legend->setWrap(0);
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst);
    plot_.axisRect()->insetLayout()->addElement(legend,
                                                corners_.empty() ? Qt::AlignRight | Qt::AlignBottom : corners_.front());
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace zarvel
