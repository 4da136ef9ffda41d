// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/pinned_runs_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

#include "qt_support/qt_text.h"
#include "study/pinned_run_pens.h"
#include "text/pinned_run_words.h"
#include "text/study_words.h"

namespace zarvel {

// Keeps runs beside the one on show and mirrors them in a table, its buttons and a status line.
// setCurrentRun supplies the run that pinCurrent adds and that showPins names the pins against. A
// change to the pins goes one way: pins_ first, then the status line, then showPins to rebuild the
// table, and pinsChanged last, so that a listener calling chartRuns gets the new set. The
// constructor makes the controls before laying them out and connecting them, and fills the table
// last, since that needs both the table and the buttons.
PinnedRunsPanel::PinnedRunsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pinnedRunsPanel"));
    createControls();
    createLayout();
    connectControls();
    showPins();
}

void PinnedRunsPanel::createControls() {
    pinButton_ = new QPushButton(ToQString(PinCommand), this);
    pinButton_->setObjectName(QStringLiteral("pinRun"));
    pinButton_->setToolTip(ToQString(PinHint));
    // Ctrl+D keeps a run as a browser keeps a page, from anywhere on the chart's page.
    pinShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    pinShortcut_->setContext(Qt::WindowShortcut);

    table_ = new QTableWidget(0, static_cast<int>(PinnedRunColumnCount), this);
    table_->setObjectName(QStringLiteral("pinnedTable"));
    table_->setAccessibleName(ToQString(PinnedTableName));
    QStringList captions;
    for (const auto caption : PinnedRunCaptions) {
        captions << ToQString(caption);
    }
    table_->setHorizontalHeaderLabels(captions);
    table_->verticalHeader()->setVisible(false);
    // The columns follow their texts, which change with each new current run; in this mode the
    // user cannot drag them.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // Five rows and the header, without a scroll bar of its own.
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() +
                           static_cast<int>(PinnedRuns<StudiedRun>::Capacity) *
                               table_->verticalHeader()->defaultSectionSize() +
                           2 * table_->frameWidth());

    unpinButton_ = new QPushButton(ToQString(UnpinCommand), this);
    unpinButton_->setObjectName(QStringLiteral("unpinRun"));
    unpinButton_->setToolTip(ToQString(UnpinHint));
    unpinAllButton_ = new QPushButton(ToQString(UnpinAllCommand), this);
    unpinAllButton_->setObjectName(QStringLiteral("unpinAll"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("pinStatus"));
    status_->setWordWrap(true);
}

void PinnedRunsPanel::createLayout() {
    auto* unpinButtons = new QHBoxLayout;
    unpinButtons->addWidget(unpinButton_);
    unpinButtons->addWidget(unpinAllButton_);
    unpinButtons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pinButton_, 0, Qt::AlignLeft);
    layout->addWidget(table_);
    layout->addLayout(unpinButtons);
    layout->addWidget(status_);
}

void PinnedRunsPanel::connectControls() {
    connect(pinButton_, &QPushButton::clicked, this, [this] { pinCurrent(); });
    connect(pinShortcut_, &QShortcut::activated, this, [this] { pinCurrent(); });
    connect(unpinButton_, &QPushButton::clicked, this, [this] {
        // Single selection of whole rows leaves at most one entry here, so the front one is the
        // selection.
        const auto selected = table_->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            unpinAt(selected.front().row());
        }
    });
    connect(unpinAllButton_, &QPushButton::clicked, this, &PinnedRunsPanel::unpinAll);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &PinnedRunsPanel::updateButtons);
}

// The pins themselves stay as they are, so no pinsChanged is emitted: only their names in the
// table can change.
void PinnedRunsPanel::setCurrentRun(StudiedRunPointer run) {
    current_ = std::move(run);
    // The message was about a pin made while the former run was on show.
    status_->clear();
    showPins();  // the names are against the run on show
}

PinResult PinnedRunsPanel::pinCurrent() { return pin(current_); }

PinResult PinnedRunsPanel::pin(const StudiedRunPointer& studied) {
    if (!studied) {
        return PinResult::AlreadyPinned;  // nothing to pin; the button is disabled then
    }
    const auto& run = studied->run;
    const auto result = pins_.Add({run.input(), run.targetSpeed()}, studied);
    status_->setText(ToQString(PinResultWords(result)));
    // AlreadyPinned means that the set is as it was, so only the status line changes. After any
    // other result, a replaced oldest pin included, both the table and the chart are out of date.
    if (result != PinResult::AlreadyPinned) {
        showPins();
        emit pinsChanged();
    }
    return result;
}

void PinnedRunsPanel::unpinAt(int row) {
    // The sign is tested before the cast, which would turn -1 into a huge index. Where RemoveAt
    // refuses the row, nothing is redrawn or signalled.
    if (row < 0 || !pins_.RemoveAt(static_cast<std::size_t>(row))) {
        return;
    }
    status_->clear();
    showPins();
    emit pinsChanged();
}

void PinnedRunsPanel::unpinAll() {
    if (pins_.empty()) {
        return;
    }
    pins_.Clear();
    status_->clear();
    showPins();
    emit pinsChanged();
}

// The slot goes along with the run because the pen is chosen by slot; the row of a pin can change
// when an older one is removed.
std::vector<PinnedChartRun> PinnedRunsPanel::chartRuns() const {
    std::vector<PinnedChartRun> runs;
    for (const auto& pin : pins_.pins()) {
        runs.push_back({pin.run, pin.slot});
    }
    return runs;
}

// Builds every row anew. Row i shows the i-th of pins_.pins(), and unpinAt relies on that order
// when it hands a table row to RemoveAt.
void PinnedRunsPanel::showPins() {
    // Drops the items and the selection but keeps the header captions.
    table_->clearContents();
    table_->setRowCount(static_cast<int>(pins_.size()));
    int row = 0;
    for (const auto& pin : pins_.pins()) {
        const auto& run = pin.run->run;
        // Without a current run there is nothing to differ from, so the name stays empty.
        const auto name = current_ ? RunDifferenceName(run.input(), run.targetSpeed(), current_->run.input(),
                                                       current_->run.targetSpeed())
                                   : std::string();
        const auto texts = PinnedRunRow(name, run.input(), run.outcome(), pin.run->comparison);
        for (int column = 0; column < static_cast<int>(PinnedRunColumnCount); ++column) {
            auto* item = new QTableWidgetItem(ToQString(texts[static_cast<std::size_t>(column)]));
            if (column == Position(PinnedRunColumn::Name)) {
                // The curve's colour beside its name, as in the legend.
                item->setForeground(PinnedRunPen(pin.slot).color());
            } else {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(row, column, item);
        }
        ++row;
    }
    // Needed after each rebuild: the selection is gone and the number of pins may be another.
    updateButtons();
}

void PinnedRunsPanel::updateButtons() {
    pinButton_->setEnabled(current_ != nullptr);
    unpinButton_->setEnabled(!table_->selectionModel()->selectedRows().isEmpty());
    unpinAllButton_->setEnabled(!pins_.empty());
}

}  // namespace zarvel
