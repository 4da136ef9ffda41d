// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart of a run: the program's speed, the continuous rocket equation at
// the same masses and the target, against the ejection number or ln(M0/M),
// or the difference of the two speeds. Drawn from the engine's column
// summaries for the visible range and redrawn on every zoom and pan.
#pragma once

#include <QPolygonF>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "calc/chart_views.h"
#include "study/background_work.h"
#include "study/chart_series.h"
#include "study/legend_place.h"
#include "study/studied_run.h"
#include "text/chart_title_block.h"

class QComboBox;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QCPRange;
class QCustomPlot;
class QPushButton;

namespace zarvel {

class ChartOutput;

// A run pinned beside the current one: its recording, shared with the list
// that pins it, and its slot, which gives its pen (study/pinned_run_pens.h).
struct PinnedChartRun {
    StudiedRunPointer run;
    std::size_t slot;
};

class RunChart : public QWidget {
    Q_OBJECT

public:
    explicit RunChart(QWidget* parent = nullptr);

    // Nothing to draw when empty.
    void setRun(StudiedRunPointer run);
    void setView(ChartView view);
    ChartView view() const { return view_; }

    // The runs pinned beside the current one, oldest first: each an ordinary
    // graph of the plot (so that what saves or prints the plot takes them),
    // drawn under the current run in its slot's pen and named in the legend
    // by what differs from the current run. The axis spans them all.
    void setPinnedRuns(std::vector<PinnedChartRun> runs);
    // Their graphs, in the order given.
    const QList<QCPGraph*>& pinnedGraphs() const { return pinnedGraphs_; }

    // Back to the whole run.
    void resetRange();
    // The keys in view, or nothing while the chart shows the whole run (or none).
    std::optional<std::pair<double, double>> shownRange() const;

    // The chart as a page with its title block (study/chart_page.h).
    bool savePng(const QString& fileName);
    bool savePdf(const QString& fileName);
    // Save, print and preview, for the buttons, the context menu and the window's keys.
    ChartOutput* output() const { return output_; }
    // The title block of the page; nothing while there is no run.
    std::optional<ChartTitleBlock> titleBlock() const;

    QCustomPlot* plot() const { return plot_; }
    // The final state's label and the target's, as the plot lays them out now.
    const QCPItemText* finalLabel() const { return finalLabel_; }
    const QCPItemText* targetLabel() const { return targetLabel_; }
    // The note over the view by ln(M0/M) of a run whose mass never changes.
    const QCPItemText* massNote() const { return massNote_; }
    // What the chart shows now, as it was handed to the plot.
    const ChartSeries& shownData() const { return shown_; }

protected:
    void changeEvent(QEvent* event) override;
    // The chart's keys: + and − zoom, the arrows pan, Home shows the whole run.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The set-up, step by step.
    void createControls();
    void createPlot();
    void createLayout();
    void connectControls();

    void onRangeChanged(const QCPRange& range);
    void scheduleRebuild();
    void rebuild();
    void showData(ChartSeries data, std::vector<ChartSeries> pinned);
    // The keys the current run and every pinned one span in this view.
    void updateFullRange();
    void namePinned();
    void applyPalette();
    void showRuleBand();
    void applyView();
    // The final state's mark is drawn beyond the plot's edge, so that it is
    // whole at the end of the run, and only while its key is in view.
    void showFinalMark();
    // At every layout, so on a page too: the legend, then the final state's label.
    void placeLabels();
    // What the legend must not cover: the curves in view, the target's label
    // and the final mark.
    LegendPlace::Drawn drawnForLegend() const;
    // The final state's label beside its mark: inside the plot, clear of the
    // target's label and the legend and off the curves' last tenth in view.
    void placeFinalLabel();
    // `graph` between the keys `from` and `to`, in the plot's pixels as drawn.
    QPolygonF drawnCurve(const QCPGraph& graph, double from, double to) const;

    StudiedRunPointer run_;
    ChartView view_ = ChartView::ByEjection;
    std::optional<std::pair<double, double>> fullRange_;
    ChartSeries shown_;
    std::vector<PinnedChartRun> pinned_;
    QList<QCPGraph*> pinnedGraphs_;
    bool rebuildPending_ = false;
    // The data are built on a thread of their own, one build at a time for
    // the run and view on show; a range that changes meanwhile is built next,
    // and a build for an older run or view is dropped.
    bool building_ = false;
    bool buildAgain_ = false;

    QComboBox* viewChoice_;
    QPushButton* resetButton_;
    QPushButton* saveButton_;
    QPushButton* printButton_;
    QPushButton* previewButton_;
    ChartOutput* output_;
    QCustomPlot* plot_;
    QCPGraph* program_;
    QCPGraph* continuous_;
    QCPGraph* finalMark_;
    // The band between the two classroom rules, the speed after the throw
    // filled down to the speed before it (showRuleBand).
    QCPGraph* bandBefore_;
    QCPGraph* bandAfter_;
    QCPItemText* finalLabel_;
    QCPItemStraightLine* targetLine_;
    QCPItemText* targetLabel_;
    LegendPlace* legendPlace_;
    // The one ln(M0/M) of a run whose mass never changes, in the view by
    // ln(M0/M): its states are drawn as one vertical segment, under a note.
    std::optional<double> oneKey_;
    QCPItemText* massNote_;
    BackgroundWork work_{this};  // last: its thread stops before the rest goes
};

}  // namespace zarvel
