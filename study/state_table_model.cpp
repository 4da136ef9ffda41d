// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/state_table_model.h"

#include "qt_support/qt_text.h"
#include "text/study_words.h"
#include "text/table_number.h"

namespace zarvel {
namespace {

// A view repaints about 30 rows at once; reading a little more each time
// serves a scroll by a few rows without another replay.
constexpr std::int64_t CachedStates = 256;

}  // namespace

StateTableModel::StateTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The cache has to be emptied with the run: rowAt() checks only state numbers, so it would serve
// the old run's states for the new one. pageChanged is emitted even if the page was 0 already,
// whereas setPage() stays silent when nothing changes.
void StateTableModel::setRun(StudiedRunPointer run) {
    beginResetModel();
    run_ = std::move(run);
    page_ = 0;
    cache_.clear();
    endResetModel();
    emit pageChanged(page_);
}

// A run of N ejections has N + 1 states, from 0 to N. So 99,999 ejections fit one page, and
// 100,000 need a second with a single row.
std::int64_t StateTableModel::pageCount() const { return run_ ? run_->run.count() / PageRows + 1 : 0; }

void StateTableModel::setPage(std::int64_t page) {
    // Without a run pageCount() is 0, and the inner maximum keeps the upper bound from falling
    // below the lower.
    page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(pageCount() - 1, 0));
    if (page == page_) {
        return;
    }
    // The cache may stay, as it is keyed by state number and not by row.
    beginResetModel();
    page_ = page;
    endResetModel();
    emit pageChanged(page_);
}

int StateTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !run_) {
        return 0;
    }
    // The last page holds what is left: with 250,000 ejections, page 2 has 250,001 - 200,000 =
    // 50,001 rows.
    return static_cast<int>(std::min(PageRows, run_->run.count() + 1 - page_ * PageRows));
}

int StateTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : StateColumnCount; }

// Needs a run, and a count from 0 to the run's own.
StateRow StateTableModel::rowAt(std::int64_t count) const {
    const auto& run = run_->run;
    // The state before is needed for the speed gained.
    const auto first = std::max<std::int64_t>(count - 1, 0);
    const auto cacheEnd = cacheFirst_ + static_cast<std::int64_t>(cache_.size());
    // Both the state and its predecessor must be in the cache, or the window is read anew. Asking
    // for state 1000 reads 935 to 1190, which then serves rows 936 to 1190 without another read.
    if (cache_.empty() || first < cacheFirst_ || count >= cacheEnd) {
        // Read around the row, a little more below it, where scrolling goes.
        cacheFirst_ = std::max<std::int64_t>(first - CachedStates / 4, 0);
        // Near the end of the run the window is cut short, so the cache can hold fewer than
        // CachedStates.
        const auto last = std::min(cacheFirst_ + CachedStates - 1, run.count());
        cache_.resize(static_cast<std::size_t>(last - cacheFirst_ + 1));
        run.States(cacheFirst_, cache_);
    }
    const auto& state = cache_[static_cast<std::size_t>(count - cacheFirst_)];
    const auto* previous = count > 0 ? &cache_[static_cast<std::size_t>(count - 1 - cacheFirst_)] : nullptr;
    // `state` and `previous` point into the cache and hold only until the next refill, so the row
    // is made at once.
    return MakeStateRow(run.input(), state, previous);
}

QVariant StateTableModel::data(const QModelIndex& index, int role) const {
    if (!run_ || !index.isValid()) {
        return {};
    }
    // Answered before any state is read, since the alignment is the same for every cell.
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const auto row = rowAt(countAt(index.row()));
    if (index.column() < 0 || index.column() >= StateColumnCount) {
        return {};
    }
    switch (static_cast<StateColumn>(index.column())) {
    case StateColumn::Count:
        return ToQString(TableNumber(row.state.Count));
    case StateColumn::Speed:
        return ToQString(TableNumber(row.state.Speed));
    case StateColumn::Mass:
        return ToQString(TableNumber(row.state.ShipMass));
    case StateColumn::Gain:
        // Blank for state 0, while a missing continuous speed shows MissingValue instead.
        return row.gain ? ToQString(TableNumber(*row.gain)) : QString();
    case StateColumn::Gas:
        return ToQString(TableNumber(row.state.GasMass));
    case StateColumn::Continuous:
        return row.continuous ? ToQString(TableNumber(*row.continuous)) : ToQString(MissingValue);
    }
    return {};
}

QVariant StateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= StateColumnCount) {
            return {};
        }
        return ToQString(StateColumnCaptions[static_cast<std::size_t>(section)]);
    }
    // Rows are headed by state number, not by position: row 5 of page 2 reads 200005.
    return QString::number(countAt(section));
}

}  // namespace zarvel
