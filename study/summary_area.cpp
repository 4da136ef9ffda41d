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
    // The text's height at the width it has without a scroll bar.
    const int forWidth = summary_->heightForWidth(width());
    const int needed = forWidth > 0 ? forWidth : summary_->sizeHint().height();
    const int room = window->height() / WindowShare;
    // Where it needs more, whole lines, so that none shows cut (at least
    // one, so that the summary never disappears), and the rest scrolls.
    const int line = summary_->fontMetrics().lineSpacing();
    const int height = needed <= room ? needed : std::max(1, room / line) * line + 2 * summary_->margin();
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
