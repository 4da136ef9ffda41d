// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's summary above its pages, as tall as its text but never more
// than a quarter of the window: in large text on a short screen the rest of
// it scrolls, and the pages keep the height their chart needs.
#pragma once

#include <QScrollArea>

class QLabel;

namespace zarvel {

class SummaryArea : public QScrollArea {
public:
    // Takes `summary`, a label that wraps its words.
    SummaryArea(QLabel* summary, QWidget* parent);

    // The share of the window's height it may take at most.
    static constexpr int WindowShare = 4;

    // Sets the height for the text shown now: after the text changes.
    void fit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* summary_;
};

}  // namespace zarvel
