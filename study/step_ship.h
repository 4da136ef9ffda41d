// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A small drawn ship for the step panel: at each step a gas portion leaves
// its nozzle and drifts back while the ship moves on a little. Painted with
// the widget's palette, so that it reads in light and dark themes alike.
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace zarvel {

class StepShip : public QWidget {
    Q_OBJECT

public:
    explicit StepShip(QWidget* parent = nullptr);

    // A portion leaves, in about `milliseconds` (none: it is drawn where it
    // has gone, for steps too fast to follow one by one).
    void throwPortion(int milliseconds);
    // Nothing leaving: before the first step, or for a run without one.
    void rest();

    // How far the portion shown has gone, 0 … 1; nothing leaving when negative.
    double progress() const { return progress_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* animation_;
    double progress_ = -1.0;
};

}  // namespace zarvel
