// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A page of a recorded run's states as a table. A view over all 30 million
// states of a long run would measure and keep every row; a page of
// PageRows rows keeps the view small and opens at once, and any state is a
// page change away. Rows are computed from the engine when painted: the model
// keeps only the few states around the last one asked for.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

#include "study/studied_run.h"
#include "text/state_rows.h"

namespace zarvel {

class StateTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr std::int64_t PageRows = 100'000;

    explicit StateTableModel(QObject* parent = nullptr);

    void setRun(StudiedRunPointer run);
    const StudiedRunPointer& run() const { return run_; }

    // Pages are counted from 0; page p holds the states p·PageRows … .
    std::int64_t pageCount() const;
    std::int64_t page() const { return page_; }
    void setPage(std::int64_t page);
    // The state n of the row, and the row of state n on the current page.
    std::int64_t countAt(int row) const { return page_ * PageRows + row; }
    int rowOf(std::int64_t count) const { return static_cast<int>(count - page_ * PageRows); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of state n, from the few states kept around the last one read.
    StateRow rowAt(std::int64_t count) const;

signals:
    void pageChanged(std::int64_t page);

private:
    StudiedRunPointer run_;
    std::int64_t page_ = 0;
    // The states cacheFirst_ … cacheFirst_ + cache_.size() - 1.
    mutable std::vector<EjectionState> cache_;
    mutable std::int64_t cacheFirst_ = 0;
};

}  // namespace zarvel
