// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/folding_bar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QSpacerItem>

#include <algorithm>

namespace zarvel {

FoldingBar::FoldingBar(QWidget* host, const QList<QWidget*>& controls, QWidget* content)
    : QWidget(host), host_(host), content_(content), contentHeight_(content->minimumHeight()), controls_(controls) {
    bar_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    bar_->setContentsMargins(0, 0, 0, 0);
    // The bar's least size is its column's (minimumSizeHint), not the row's.
    bar_->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < controls_.size(); ++i) {
        bar_->addWidget(controls_[i], i == 0 ? 1 : 0);
    }
    // In a column the controls stay at the top; in a row the first one's
    // stretch takes the spare width before this does.
    bar_->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    // Above the content, or under it from the bottom up.
    outer_ = new QBoxLayout(QBoxLayout::TopToBottom, host);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->addWidget(this);
    outer_->addWidget(content, 1);
    host->installEventFilter(this);
}

bool FoldingBar::below() const { return bar_->direction() == QBoxLayout::TopToBottom; }

int FoldingBar::rowWidth() const {
    int width = bar_->spacing() * std::max(0, static_cast<int>(controls_.size()) - 1);
    for (const auto* control : controls_) {
        if (!control->isHidden()) {
            width += std::max(control->sizeHint().width(), control->minimumWidth());
        }
    }
    return width;
}

QSize FoldingBar::minimumSizeHint() const {
    int width = 0;
    int height = 0;
    for (const auto* control : controls_) {
        if (!control->isHidden()) {
            // As narrow as each may be, as tall as each asks: a button
            // squeezed in height cuts its text.
            const QSize least = control->minimumSizeHint().expandedTo(control->minimumSize());
            const int tall = std::max(least.height(), control->sizeHint().height());
            width = std::max(width, least.width());
            height = below() ? height + tall + bar_->spacing() : std::max(height, tall);
        }
    }
    return {width, height};
}

bool FoldingBar::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutRequest ||
        event->type() == QEvent::Show) {
        place();
    }
    return handled;
}

bool FoldingBar::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == host_ || (watched == view_ && view_ != nullptr)) && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The scroll area `widget` is in, if any.
const QScrollArea* AreaOf(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(w)) {
            return area->widget() != nullptr && area->widget()->isAncestorOf(widget) ? area : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void FoldingBar::place() {
    // What decides is the host's width, which the bar does not hold up: it
    // does not go back and forth.
    const bool wanted = host_->width() < rowWidth();
    if (wanted != below()) {
        bar_->setDirection(wanted ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // The first control's stretch is for a row's spare width only.
        bar_->setStretch(0, wanted ? 0 : 1);
        outer_->setDirection(wanted ? QBoxLayout::BottomToTop : QBoxLayout::TopToBottom);
        updateGeometry();
    }
    // Under the controls' column, the content is as tall as the view.
    // Its height in view, from its place down: the view's size changes it too.
    int inView = 0;
    if (const QScrollArea* area = AreaOf(host_)) {
        if (view_ != area->viewport()) {
            view_ = area->viewport();
            view_->installEventFilter(this);
        }
        inView = area->viewport()->height() - host_->mapTo(area->widget(), QPoint(0, 0)).y();
    }
    content_->setMinimumHeight(wanted ? std::max(inView, contentHeight_) : contentHeight_);
}

}  // namespace zarvel
