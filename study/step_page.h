// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window's step tab: a chart of the run of its own, with the step
// on show marked on the program's curve, beside the step panel. The chart
// follows the mark: a step out of view pans the chart to it, at the zoom the
// pupil chose.
#pragma once

#include "study/folding_splitter.h"

#include <optional>

#include "calc/run_step.h"
#include "study/studied_run.h"

class QCPGraph;
class QCPItemStraightLine;
class QScrollArea;

namespace zarvel {

class RunChart;
class StepPanel;

// A folding splitter itself, so that in its scroll area it folds by the
// area's width, as the chart tab does.
class StepPage : public FoldingSplitter {
    Q_OBJECT

public:
    explicit StepPage(QWidget* parent = nullptr);

    void setRun(StudiedRunPointer run);

    RunChart* chart() const { return chart_; }
    StepPanel* panel() const { return panel_; }
    // The mark of the step on show: one point in the chart's view, none
    // where the view has no point for it.
    QCPGraph* marker() const { return marker_; }
    // The line across the chart at the mark's key; hidden with the mark.
    QCPItemStraightLine* cursor() const { return cursor_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void markStep();
    void applyMarkerPen();
    void fitPanelHeight();

    StudiedRunPointer run_;
    RunChart* chart_;
    StepPanel* panel_;
    QScrollArea* panelScroll_;
    QCPGraph* marker_;
    QCPItemStraightLine* cursor_;
};

}  // namespace zarvel
