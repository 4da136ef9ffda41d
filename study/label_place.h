// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a chart's label beside a point goes: wholly inside the plot, clear of
// the other labels and the legend, and off the curves it names. Pixels of
// the plot as it is laid out now, on screen or on a page.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <span>

namespace zarvel {

// Whether the polyline `curve` runs through `rect`.
bool CrossesRect(const QPolygonF& curve, const QRectF& rect);

// The rectangle of `size` for a label of `point`, at least `gap` from it:
// the nearest of the places above, below, left and right of it that lies
// inside `plot` and meets neither a rectangle of `avoid` nor a curve of
// `curves`. Where none does, the inside place that meets the fewest, the
// curves counting less than a label. Larger than the plot, it starts at the
// plot's top left.
QRectF PlaceLabel(QSizeF size, QPointF point, double gap, const QRectF& plot, std::span<const QRectF> avoid,
                  std::span<const QPolygonF> curves);

// A corner of a plot, and whether it is free.
struct LegendCorner {
    Qt::Alignment alignment;
    bool free;
};

// The corner of `plot` for a legend of `size`: the first of `corners` (each
// an alignment, such as Qt::AlignRight | Qt::AlignBottom) where it meets
// neither a rectangle of `avoid` nor a curve of `curves`; where every corner
// does, the one that meets the fewest, a label counting more than a curve.
LegendCorner FreeCorner(QSizeF size, const QRectF& plot, std::span<const Qt::Alignment> corners,
                        std::span<const QRectF> avoid, std::span<const QPolygonF> curves);

// The rectangle of `size` in the corner `corner` of `plot`.
QRectF CornerRect(QSizeF size, const QRectF& plot, Qt::Alignment corner);

}  // namespace zarvel
