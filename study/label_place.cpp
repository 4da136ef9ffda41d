// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/label_place.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zarvel {
namespace {

// `rect` moved the least that puts it inside `plot`, where it fits.
QRectF Inside(QRectF rect, const QRectF& plot) {
    // The left and top edges are set last, so they win if the rectangle is larger than the plot.
    if (rect.right() > plot.right()) rect.moveRight(plot.right());
    if (rect.left() < plot.left()) rect.moveLeft(plot.left());
    if (rect.bottom() > plot.bottom()) rect.moveBottom(plot.bottom());
    if (rect.top() < plot.top()) rect.moveTop(plot.top());
    return rect;
}

bool SegmentCrosses(const QLineF& segment, const QRectF& rect) {
    // A segment wholly inside the rectangle meets none of its edges, so the ends are tested first.
    if (rect.contains(segment.p1()) || rect.contains(segment.p2())) {
        return true;
    }
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&segment](const QLineF& edge) {
        return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

}  // namespace

bool CrossesRect(const QPolygonF& curve, const QRectF& rect) {
    // A single point makes no segment and is tested by itself; an empty curve crosses nothing.
    if (curve.size() == 1) {
        return rect.contains(curve.first());
    }
    for (qsizetype i = 1; i < curve.size(); ++i) {
        if (SegmentCrosses(QLineF(curve[i - 1], curve[i]), rect)) {
            return true;
        }
    }
    return false;
}

// Tries a fixed list of places around the point, each moved into the plot, and returns the first
// that costs nothing, or else the cheapest.
QRectF PlaceLabel(QSizeF size, QPointF point, double gap, const QRectF& plot, std::span<const QRectF> avoid,
                  std::span<const QPolygonF> curves) {
    // Such a label fits nowhere: it starts at the plot's top left corner and runs over the edge,
    // with nothing avoided.
    if (size.width() > plot.width() || size.height() > plot.height()) {
        return QRectF(plot.topLeft(), size);
    }
    // Rows above and below the point, nearest first, then beside it; in each
    // row the label's edge at the point, then moved away along the row.
    const double w = size.width();
    const double h = size.height();
    std::vector<QRectF> places;
    // Six rises of half a label's height, five shifts and four quadrants give 120 places, and the
    // two beside the point make 122. Their order is the order of preference.
    for (int step = 0; step < 6; ++step) {
        const double rise = step * h / 2.0;
        for (const double shift : {0.0, w / 2.0, w, 1.5 * w, 2.0 * w}) {
            places.emplace_back(point.x() - gap - w - shift, point.y() - gap - h - rise, w, h);  // above, left
            places.emplace_back(point.x() - gap - w - shift, point.y() + gap + rise, w, h);      // below, left
            places.emplace_back(point.x() + gap + shift, point.y() - gap - h - rise, w, h);      // above, right
            places.emplace_back(point.x() + gap + shift, point.y() + gap + rise, w, h);          // below, right
        }
    }
    places.emplace_back(point.x() - gap - w, point.y() - h / 2.0, w, h);  // left
    places.emplace_back(point.x() + gap, point.y() - h / 2.0, w, h);      // right

    // The point itself and its mark stay in view.
    const QRectF mark(point.x() - gap / 2.0, point.y() - gap / 2.0, gap, gap);
    QRectF best;
    int bestCost = std::numeric_limits<int>::max();
    for (const QRectF& place : places) {
        const QRectF inside = Inside(place, plot);
        // With a positive gap every place listed starts clear of the mark; only the move into the
        // plot can push a label onto it.
        int cost = inside.intersects(mark) ? 100 : 0;
        for (const QRectF& other : avoid) {
            cost += inside.intersects(other) ? 10 : 0;
        }
        for (const QPolygonF& curve : curves) {
            // The weights add up: a moved place crossing two curves costs 3 + 3 + 1 = 7 and beats
            // one that overlaps a single rectangle to avoid, at 10, while four crossed curves, at
            // 12, lose to it.
            cost += CrossesRect(curve, inside) ? 3 : 0;
        }
        // A place moved inside the plot comes after those that are there already.
        cost += inside != place ? 1 : 0;
        if (cost == 0) {
            return inside;
        }
        // Strictly less, so that among equal costs the earlier place stays.
        if (cost < bestCost) {
            bestCost = cost;
            best = inside;
        }
    }
    return best;
}

// Starts at the top left and moves only for the right and bottom flags, so an alignment with
// neither stays there.
QRectF CornerRect(QSizeF size, const QRectF& plot, Qt::Alignment corner) {
    QRectF rect(plot.topLeft(), size);
    if (corner & Qt::AlignRight) rect.moveRight(plot.right());
    if (corner & Qt::AlignBottom) rect.moveBottom(plot.bottom());
    return rect;
}

// Takes the first corner, in the caller's order, that meets no rectangle and no curve. The flag
// returned with it is true only then; otherwise it comes with the cheapest corner and is false.
LegendCorner FreeCorner(QSizeF size, const QRectF& plot, std::span<const Qt::Alignment> corners,
                        std::span<const QRectF> avoid, std::span<const QPolygonF> curves) {
    // With no corners given the loop does not run, and the bottom right is returned as not free.
    Qt::Alignment best = corners.empty() ? (Qt::AlignRight | Qt::AlignBottom) : corners.front();
    int bestCost = std::numeric_limits<int>::max();
    for (const Qt::Alignment corner : corners) {
        const QRectF rect = CornerRect(size, plot, corner);
        int cost = 0;
        for (const QRectF& other : avoid) {
            cost += rect.intersects(other) ? 10 : 0;
        }
        for (const QPolygonF& curve : curves) {
            // The same weights as for a label: three crossed curves, at 9, are still preferred to
            // one overlapped rectangle, at 10.
            cost += CrossesRect(curve, rect) ? 3 : 0;
        }
        if (cost == 0) {
            return {corner, true};
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = corner;
        }
    }
    return {best, false};
}

}  // namespace zarvel
