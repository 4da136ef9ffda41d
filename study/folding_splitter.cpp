// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/folding_splitter.h"

#include <QEvent>

#include <algorithm>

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
        needed += std::max(w->minimumSizeHint().width(), w->minimumWidth());
    }
    const int room = parentWidget() != nullptr ? parentWidget()->width() : width();
    const auto wanted = room < needed ? Qt::Vertical : Qt::Horizontal;
    if (orientation() != wanted) {
        setOrientation(wanted);
    }
}

}  // namespace zarvel
