// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/shared_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace zarvel {

// Keeps a table's columns fitted to their contents and to the width on show. A model signal, or an
// event on the view or its viewport, does no layout itself: it starts a zero-interval timer, and
// fit() runs once the events in hand are done. fit() first measures the columns, then deals out
// the room left. The view must have its model before this is constructed, since the signals are
// taken from that model object.
SharedColumns::SharedColumns(QTableView* view) : QObject(view), view_(view) {
    auto* header = view_->horizontalHeader();
    // With Interactive the header keeps the widths fit() gives it; a stretching or content-sized
    // mode would set its own.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &SharedColumns::fit);
    view_->installEventFilter(this);
    // The viewport can change width while the view does not, as when a vertical scroll bar
    // appears, and fit() works from the viewport's width.
    view_->viewport()->installEventFilter(this);
    const auto later = [this] { pending_.start(); };
    auto* model = view_->model();
    connect(model, &QAbstractItemModel::modelReset, this, later);
    connect(model, &QAbstractItemModel::layoutChanged, this, later);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    connect(model, &QAbstractItemModel::headerDataChanged, this, later);
    pending_.start();
}

bool SharedColumns::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
        pending_.start();
        break;
    default:
        break;
    }
    // The event is only observed: the view still has to handle it, which is another reason to lay
    // out later.
    return QObject::eventFilter(watched, event);
}

void SharedColumns::fit() {
    // A direct call makes the layout still waiting needless.
    pending_.stop();
    auto* header = view_->horizontalHeader();
    const int columns = header->count();
    if (columns == 0) {
        return;
    }
    // Only the rows in view are measured (Qt's hint for a column reads no
    // more): a page of a hundred thousand states opens as fast as before.
    const QAbstractItemView* measured = view_;
    std::vector<int> widths(static_cast<std::size_t>(columns));
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        // Called through the base class, where sizeHintForColumn is public; QTableView overrides
        // it as protected.
        const int width = std::max(header->sectionSizeHint(column), measured->sizeHintForColumn(column));
        widths[static_cast<std::size_t>(column)] = width;
        total += width;
    }
    // With 303 pixels over and 4 columns, the first three gain 76 and the last 75.
    const int room = view_->viewport()->width() - total;
    for (int column = 0; column < columns; ++column) {
        int width = widths[static_cast<std::size_t>(column)];
        if (room > 0) {
            // The remainder to the first columns, a pixel each.
            width += room / columns + (column < room % columns ? 1 : 0);
        }
        header->resizeSection(column, width);
    }
}

}  // namespace zarvel
