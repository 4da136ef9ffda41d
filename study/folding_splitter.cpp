// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/folding_splitter.h"

#include <QEvent>

#include <algorithm>

#include "study/folding_bar.h"

namespace zarvel {

FoldingSplitter::FoldingSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

bool FoldingSplitter::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        if (parentWidget() != nullptr) {
            parentWidget()->removeEventFilter(this);
        }
        break;
    case QEvent::ParentChange:
        // In a scroll area the splitter is never narrower than it needs: the
        // room there is is the parent's (the area's viewport) width.
        if (parentWidget() != nullptr) {
            parentWidget()->installEventFilter(this);
        }
        break;
    default:
        break;
    }
    const bool handled = QSplitter::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
        event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        fold();
    }
    return handled;
}

bool FoldingSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fold();
    }
    return QSplitter::eventFilter(watched, event);
}

void FoldingSplitter::fold() {
    // Side by side the panes need the sum of their widths; folded, only the
    // widest: what decides is the room, which does not depend on the way
    // the splitter is laid, so it does not go back and forth.
    int needed = handleWidth() * std::max(0, count() - 1);
    for (int pane = 0; pane < count(); ++pane) {
        const auto* w = widget(pane);
        // A pane whose controls would go beside it side by side keeps them
        // in their row: the panel folds under it first.
        const auto* bar = w->findChild<FoldingBar*>();
        needed += std::max({w->minimumSizeHint().width(), w->minimumWidth(), bar != nullptr ? bar->rowWidth() : 0});
    }
    const QWidget* area = parentWidget() != nullptr ? parentWidget() : this;
    const auto wanted = area->width() < needed ? Qt::Vertical : Qt::Horizontal;
    if (orientation() != wanted) {
        setOrientation(wanted);
    }
    // Folded, the first pane takes the whole height in view and each later
    // one as much again below it, to scroll to: large text on a short screen
    // leaves the chart its height instead of splitting it with the panel.
    for (int pane = 0; pane < count(); ++pane) {
        auto* w = widget(pane);
        w->setMinimumHeight(wanted == Qt::Vertical ? std::max(area->height(), w->minimumSizeHint().height()) : 0);
        // Side by side, as wide as the row of its controls, which the
        // handle cannot squeeze beside it.
        if (const auto* bar = w->findChild<FoldingBar*>()) {
            w->setMinimumWidth(wanted == Qt::Horizontal ? bar->rowWidth() : 0);
        }
    }
}

}  // namespace zarvel
