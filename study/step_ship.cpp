// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/step_ship.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "qt_support/qt_text.h"
#include "text/step_words.h"

namespace zarvel {

// Draws the ship from one number, progress_: negative means at rest, 0 to 1 how far the portion
// has gone. throwPortion() starts the animation, each new value is stored and asks for a repaint,
// and paintEvent() places the ship and the puff from it. Both throwPortion() and rest() stop a
// running animation first, since it would otherwise overwrite the value they set.
StepShip::StepShip(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("stepShip"));
    setAccessibleName(ToQString(ShipPictureName));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toDouble();
        update();
    });
}

QSize StepShip::sizeHint() const { return {220, 64}; }
QSize StepShip::minimumSizeHint() const { return {140, 64}; }

void StepShip::throwPortion(int milliseconds) {
    animation_->stop();
    if (milliseconds <= 0) {
        // At 0.6 the ship stands at 76 and the puff at 76 - 4 - 36 = 36, clear of the nozzle.
        progress_ = 0.6;
        update();
        return;
    }
    animation_->setDuration(milliseconds);
    // Starting after the stop runs the flight from 0 again, even when the last one was cut short.
    animation_->start();
}

void StepShip::rest() {
    animation_->stop();
    progress_ = -1.0;
    update();
}

void StepShip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette colours = palette();
    const QColor hull = colours.color(QPalette::WindowText);
    const QColor window = colours.color(QPalette::Highlight);
    const QColor gas = colours.color(QPalette::Highlight);

    // The ship is drawn in a 200 × 56 box scaled to the widget's height and
    // centred; it moves right by a few units as the portion leaves.
    const double scale = height() / 64.0;
    const double drawnWidth = 200.0 * scale;
    // At a height of 64 the scale is 1 and the 56 units lie between margins of 4; in a width of
    // 220 the drawing starts at 10.
    painter.translate((width() - drawnWidth) / 2.0, 4.0 * scale);
    painter.scale(scale, scale);
    // At rest progress_ is -1, which would put the ship at 60; taken as 0, it stands at 70.
    const double done = progress_ < 0.0 ? 0.0 : progress_;
    const double shipX = 70.0 + 10.0 * done;

    // The portion: a puff that leaves the nozzle, drifts back and fades.
    if (progress_ >= 0.0) {
        QColor puff = gas;
        puff.setAlphaF(static_cast<float>(0.9 - 0.5 * done));
        painter.setPen(Qt::NoPen);
        painter.setBrush(puff);
        // Goes from 66 at the start to 16 at the end, while the ship goes from 70 to 80.
        const double puffX = shipX - 4.0 - 60.0 * done;
        const double radius = 6.0 + 5.0 * done;
        painter.drawEllipse(QPointF(puffX, 28.0), radius, radius * 0.8);
    }

    // The hull with a pointed nose, the nozzle behind it and a window.
    QPainterPath body;
    body.moveTo(shipX, 18.0);
    body.lineTo(shipX + 70.0, 18.0);
    body.quadTo(shipX + 100.0, 28.0, shipX + 70.0, 38.0);
    body.lineTo(shipX, 38.0);
    body.closeSubpath();
    painter.setPen(QPen(hull, 2.0));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawPath(body);
    // Painted after the puff, so the nozzle covers part of it as the portion leaves.
    QPainterPath nozzle;
    nozzle.moveTo(shipX, 22.0);
    nozzle.lineTo(shipX - 8.0, 16.0);
    nozzle.lineTo(shipX - 8.0, 40.0);
    nozzle.lineTo(shipX, 34.0);
    painter.setBrush(hull);
    painter.drawPath(nozzle);
    painter.setBrush(window);
    painter.setPen(QPen(hull, 1.5));
    painter.drawEllipse(QPointF(shipX + 62.0, 28.0), 5.0, 5.0);
    // Two fins.
    painter.setBrush(hull);
    painter.drawPolygon(QPolygonF({QPointF(shipX + 6.0, 18.0), QPointF(shipX + 22.0, 18.0), QPointF(shipX, 8.0)}));
    painter.drawPolygon(QPolygonF({QPointF(shipX + 6.0, 38.0), QPointF(shipX + 22.0, 38.0), QPointF(shipX, 48.0)}));
}

}  // namespace zarvel
