// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A chart's legend where it covers nothing drawn: in the first corner of the
// plot that is free of the curves, marks and labels, or, where none is, under
// the plot, its entries two to a row. Once under the plot it stays there
// until what is drawn changes (a new run, view, set of pins or series), so
// that panning does not make it jump in and out.
#pragma once

#include <QObject>
#include <QPolygonF>
#include <QRectF>

#include <functional>
#include <vector>

class QCustomPlot;

namespace zarvel {

class LegendPlace : public QObject {
public:
    // What the plot draws now, in its pixels: the curves and the rectangles
    // to keep clear of.
    struct Drawn {
        std::vector<QPolygonF> curves;
        std::vector<QRectF> avoid;
    };
    using DrawnSource = std::function<Drawn()>;

    // `corners` in the order of preference.
    LegendPlace(QCustomPlot& plot, std::vector<Qt::Alignment> corners, DrawnSource drawn, QObject* parent);

    // Places the legend for the layout just made (from QCustomPlot::afterLayout).
    void place();
    // Back inside the plot, to be placed anew at the next layout.
    void reset();
    // Under the plot from the next layout on, to leave the plot's corners to
    // a label that has found no free place.
    void makeRoom();
    bool outside() const { return outside_; }

private:
    void moveOutside();

    QCustomPlot& plot_;
    std::vector<Qt::Alignment> corners_;
    DrawnSource drawn_;
    bool outside_ = false;
    bool moving_ = false;
};

}  // namespace zarvel
