// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window's size of text, for a projector or a small screen:
// Ctrl++, Ctrl+− and Ctrl+0 scale its text, its tables and its charts' fonts
// in steps from 75 % to 300 %, and the window opens again at the last one.
#pragma once

#include <QFont>
#include <QObject>

#include <array>

class QWidget;

namespace zarvel {

class StudyZoom : public QObject {
    Q_OBJECT

public:
    // The steps, in per cent of the font the window was made with.
    static constexpr std::array<int, 11> Steps{75, 90, 100, 110, 125, 150, 175, 200, 225, 250, 300};
    static constexpr int Normal = 100;

    // Takes `window`'s font as 100 %, adds the keys to it and applies the
    // remembered step.
    explicit StudyZoom(QWidget* window);

    int percent() const { return percent_; }
    // To the nearest step within 75 … 300 %; remembered for the next time.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void reset() { setPercent(Normal); }

signals:
    void changed(int percent);

private:
    void apply(int percent);

    QWidget* window_;
    QFont baseFont_;
    int percent_ = Normal;
};

}  // namespace zarvel
