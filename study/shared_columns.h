// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A table's columns as wide as their captions and visible cells need, and on
// a wide screen the room left over shared among them all, instead of one last
// column stretched across the screen. Narrower than that, the table scrolls.
#pragma once

#include <QObject>
#include <QTimer>

class QTableView;

namespace zarvel {

class SharedColumns : public QObject {
    Q_OBJECT

public:
    // Belongs to `view` and follows its size, font and contents.
    explicit SharedColumns(QTableView* view);

    // Lays the columns out now rather than after the events in hand.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* view_;
    QTimer pending_;  // one layout for a burst of changes
};

}  // namespace zarvel
