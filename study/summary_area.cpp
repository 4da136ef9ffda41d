// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/summary_area.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace zarvel {

SummaryArea::SummaryArea(QLabel* summary, QWidget* parent) : QScrollArea(parent), summary_(summary) {
    setObjectName(QStringLiteral("studySummaryScroll"));
    setWidget(summary);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The words wrap to the width instead of scrolling sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window's height sets how tall the summary may be.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

void SummaryArea::fit() {
    const QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    // Whole lines, so that none shows cut; at least one, so that the summary
    // never disappears.
    const int line = summary_->fontMetrics().lineSpacing();
    const int most = std::max(1, window->height() / WindowShare / line) * line + 2 * summary_->margin();
    // The text's height at the width it has without a scroll bar; where it
    // needs more than the most, the bar takes a little of the width.
    const int needed = summary_->heightForWidth(width());
    const int height = std::min(needed > 0 ? needed : summary_->sizeHint().height(), most);
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
    }
}

bool SummaryArea::event(QEvent* event) {
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::Show) {
        fit();
    }
    return handled;
}

bool SummaryArea::eventFilter(QObject* watched, QEvent* event) {
    // The window's size, and the summary's font: each changes the height.
    if ((watched == parentWidget() || watched == summary_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        fit();
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace zarvel
