// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The runs pinned beside the current one, in the comparison panel: the
// «Закрепить расчёт» button, a small table of the pinned runs (what differs,
// the inputs, count, speed and gap) and the buttons that unpin one or all.
// The pins share the recordings the window already holds; a new calculation
// leaves them as they are and only renames them against itself.
#pragma once

#include <QWidget>

#include <vector>

#include "calc/pinned_runs.h"
#include "study/run_chart.h"
#include "study/studied_run.h"

class QLabel;
class QPushButton;
class QShortcut;
class QTableWidget;

namespace zarvel {

class PinnedRunsPanel : public QWidget {
    Q_OBJECT

public:
    explicit PinnedRunsPanel(QWidget* parent = nullptr);

    // The run on show, which a pin keeps and against which the pins are named.
    void setCurrentRun(StudiedRunPointer run);

    // Pins the run on show; the line under the table says when that replaced
    // the oldest or changed nothing.
    PinResult pinCurrent();
    // Pins `run` as the button pins the run on show.
    PinResult pin(const StudiedRunPointer& run);
    // Unpins the run in the table's `row` (oldest first).
    void unpinAt(int row);
    void unpinAll();

    const PinnedRuns<StudiedRun>& pins() const { return pins_; }
    // The pins as the chart takes them, oldest first.
    std::vector<PinnedChartRun> chartRuns() const;

    QTableWidget* table() const { return table_; }

signals:
    // The pinned runs have changed: the chart draws them anew.
    void pinsChanged();

private:
    void createControls();
    void createLayout();
    void connectControls();
    void showPins();
    void updateButtons();

    StudiedRunPointer current_;
    PinnedRuns<StudiedRun> pins_;

    QPushButton* pinButton_;
    QShortcut* pinShortcut_;
    QTableWidget* table_;
    QPushButton* unpinButton_;
    QPushButton* unpinAllButton_;
    QLabel* status_;
};

}  // namespace zarvel
