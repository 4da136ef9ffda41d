// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a chart's label and legend go: the place nearest the point that is
// inside the plot and meets no other label and no curve, and the first free
// corner for a legend, with what is chosen where nothing is free.

#include <QTest>

#include <vector>

#include "study/label_place.h"

using namespace zarvel;

// Checks two pure geometry functions, PlaceLabel and FreeCorner, against places worked out by
// hand. Qt Test runs each _data slot first, then calls the slot of the same name once per row,
// which fetches the columns by name and compares the result. All rows share one plot rectangle in
// pixels, with y growing downwards, so "above" means a smaller y. The vectors of rectangles and
// polygons are declared as metatypes because they travel through the test table as column values.
Q_DECLARE_METATYPE(std::vector<QRectF>)
Q_DECLARE_METATYPE(std::vector<QPolygonF>)

namespace {

// The plot of every case, and a label of 100 × 20 px kept 8 px from its point.
const QRectF Plot(0.0, 0.0, 600.0, 400.0);
const QSizeF Label(100.0, 20.0);
constexpr double Gap = 8.0;

}  // namespace

class LabelPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void labelGoesToTheNearestFreePlace_data();
    void labelGoesToTheNearestFreePlace();
    void legendGoesToTheFirstFreeCorner_data();
    void legendGoesToTheFirstFreeCorner();
};

// With the point at (500, 100), the place above and to the left starts at 500 - 8 - 100 = 392 and
// 100 - 8 - 20 = 72; the one below starts at y = 100 + 8 = 108. A change to Plot, Label or Gap
// means working out every expected rectangle again.
void LabelPlaceTest::labelGoesToTheNearestFreePlace_data() {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<std::vector<QRectF>>("avoid");
    QTest::addColumn<std::vector<QPolygonF>>("curves");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("nothing near: above, to the left")
        << QPointF(500, 100) << Label << std::vector<QRectF>{} << std::vector<QPolygonF>{} << QRectF(392, 72, 100, 20);
    // Above would start at 10 - 28 = -18, outside the plot.
    QTest::newRow("at the plot's top: below")
        << QPointF(500, 10) << Label << std::vector<QRectF>{} << std::vector<QPolygonF>{} << QRectF(392, 18, 100, 20);
    // The other label covers y from 60 to 90 and x up to 500, so it overlaps the place at 392, 72.
    QTest::newRow("a label at the same height: below")
        << QPointF(500, 100) << Label << std::vector<QRectF>{QRectF(300, 60, 200, 30)} << std::vector<QPolygonF>{}
        << QRectF(392, 108, 100, 20);
    // The segment drops 40 px over 120, so it is at y = 72 when x = 416 and at y = 92 when x =
    // 476, straight through the place above.
    QTest::newRow("a curve coming down to the point from above: below")
        << QPointF(500, 100) << Label << std::vector<QRectF>{}
        << std::vector<QPolygonF>{QPolygonF({QPointF(380, 60), QPointF(500, 100)})} << QRectF(392, 108, 100, 20);
    // The label's bottom is at 92, 8 px clear of the curve.
    QTest::newRow("a level curve at the point's height: above it, clear")
        << QPointF(500, 100) << Label << std::vector<QRectF>{}
        << std::vector<QPolygonF>{QPolygonF({QPointF(0, 100), QPointF(500, 100)})} << QRectF(392, 72, 100, 20);
    QTest::newRow("at the right edge of the plot: still inside")
        << QPointF(600, 200) << Label << std::vector<QRectF>{} << std::vector<QPolygonF>{} << QRectF(492, 172, 100, 20);
    QTest::newRow("wider than the plot: at its top left")
        << QPointF(500, 100) << QSizeF(700, 20) << std::vector<QRectF>{} << std::vector<QPolygonF>{}
        << QRectF(0, 0, 700, 20);
}

void LabelPlaceTest::labelGoesToTheNearestFreePlace() {
    QFETCH(QPointF, point);
    QFETCH(QSizeF, size);
    QFETCH(std::vector<QRectF>, avoid);
    QFETCH(std::vector<QPolygonF>, curves);
    QFETCH(QRectF, expected);
    const QRectF place = PlaceLabel(size, point, Gap, Plot, avoid, curves);
    QCOMPARE(place, expected);
    // A label wider than the plot cannot lie inside it, so that row checks only the expected
    // rectangle.
    if (size.width() <= Plot.width()) {
        QVERIFY(Plot.contains(place));
        for (const QRectF& other : avoid) {
            QVERIFY(!place.intersects(other));
        }
        for (const QPolygonF& curve : curves) {
            QVERIFY(!CrossesRect(curve, place));
        }
    }
}

void LabelPlaceTest::legendGoesToTheFirstFreeCorner_data() {
    // The order is the order of preference, and must match the list in the test itself.
    const std::vector<Qt::Alignment> corners{Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop,
                                             Qt::AlignRight | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom};
    QTest::addColumn<std::vector<QRectF>>("avoid");
    QTest::addColumn<std::vector<QPolygonF>>("curves");
    QTest::addColumn<int>("corner");
    QTest::addColumn<bool>("free");
    QTest::newRow("nothing drawn: the first")
        << std::vector<QRectF>{} << std::vector<QPolygonF>{} << int(corners[0]) << true;
    QTest::newRow("a rising curve: bottom right")
        << std::vector<QRectF>{} << std::vector<QPolygonF>{QPolygonF({QPointF(0, 400), QPointF(600, 0)})}
        << int(corners[0]) << true;
    QTest::newRow("a falling curve through two corners: top right")
        << std::vector<QRectF>{} << std::vector<QPolygonF>{QPolygonF({QPointF(0, 0), QPointF(600, 400)})}
        << int(corners[2]) << true;
    QTest::newRow("a label in the top right as well: bottom left")
        << std::vector<QRectF>{QRectF(550, 10, 40, 20)}
        << std::vector<QPolygonF>{QPolygonF({QPointF(0, 0), QPointF(600, 400)})} << int(corners[3]) << true;
    // Both bottom corners meet the curve, but the left one also holds a label, so the right one is
    // expected, with free false.
    QTest::newRow("a frame round the plot: none free, a curve rather than a label")
        << std::vector<QRectF>{QRectF(0, 0, 50, 50), QRectF(550, 0, 50, 50), QRectF(0, 350, 50, 50)}
        << std::vector<QPolygonF>{QPolygonF({QPointF(0, 395), QPointF(600, 395)})} << int(corners[0]) << false;
}

void LabelPlaceTest::legendGoesToTheFirstFreeCorner() {
    QFETCH(std::vector<QRectF>, avoid);
    QFETCH(std::vector<QPolygonF>, curves);
    QFETCH(int, corner);
    QFETCH(bool, free);
    const std::vector<Qt::Alignment> corners{Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop,
                                             Qt::AlignRight | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom};
    const LegendCorner chosen = FreeCorner(QSizeF(100, 40), Plot, corners, avoid, curves);
    // Compared as flag values, not as positions in the list.
    QCOMPARE(int(chosen.alignment), corner);
    QCOMPARE(chosen.free, free);
}

// Only geometry types are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(LabelPlaceTest)
#include "label_place_test.moc"
