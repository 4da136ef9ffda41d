// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/folding_row.h"

#include <QBoxLayout>
#include <QEvent>

#include <algorithm>

namespace zarvel {

// Wraps each of two layouts in a widget of its own and sets the pair in one box layout, whose
// direction is the whole folded state. Events that can change the room or the groups' needs lead
// to a check of the row's width against the groups side by side, which turns the box when needed.
FoldingRow::FoldingRow(QLayout* first, QLayout* second, QWidget* parent) : QWidget(parent) {
    first_ = new QWidget(this);
    second_ = new QWidget(this);
    for (auto [group, layout] : {std::pair{first_, first}, std::pair{second_, second}}) {
        layout->setContentsMargins(0, 0, 0, 0);
        group->setLayout(layout);
    }
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The row's least width is its folded one (minimumSizeHint), not that of
    // the two groups side by side.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->addWidget(first_);
    layout_->addWidget(second_, 1);
}

bool FoldingRow::folded() const { return layout_->direction() == QBoxLayout::TopToBottom; }

int FoldingRow::sideBySideWidth() const {
    return first_->minimumSizeHint().width() + layout_->spacing() + second_->minimumSizeHint().width();
}

QSize FoldingRow::minimumSizeHint() const {
    const QSize a = first_->minimumSizeHint();
    const QSize b = second_->minimumSizeHint();
    // The width is the same either way, the height follows the present direction: groups of 200×30
    // and 120×40 with a spacing of 6 give 200×40 in a row and 200×76 folded.
    return {std::max(a.width(), b.width()),
            folded() ? a.height() + layout_->spacing() + b.height() : std::max(a.height(), b.height())};
}

bool FoldingRow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
        event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        fold();
    }
    return handled;
}

void FoldingRow::fold() {
    // Neither side of the comparison depends on the direction, so a turn does not undo itself. A
    // width exactly equal to the need stays in a row.
    const auto wanted = width() < sideBySideWidth() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (layout_->direction() != wanted) {
        layout_->setDirection(wanted);
        // The turn has changed the height in minimumSizeHint, so the layout around must ask for it
        // again.
        updateGeometry();
    }
}

}  // namespace zarvel
