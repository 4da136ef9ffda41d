// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a run converges as its portions shrink: the engine's series for
// m, m/2, … m/2^K, computed on every core off the GUI thread, arriving row by
// row on the GUI thread into a table and a chart of the gap against the
// portion on a logarithmic axis.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "calc/convergence.h"
#include "study/background_work.h"
#include "study/legend_place.h"
#include "study/studied_run.h"
#include "text/chart_title_block.h"
#include "text/front_end_rules.h"

class QCPGraph;
class QCustomPlot;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zarvel {

class ChartOutput;

class ConvergencePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultHalvings = Halvings.usual;
    static constexpr int MostHalvings = Halvings.most;

    explicit ConvergencePanel(QWidget* parent = nullptr);
    ~ConvergencePanel() override;

    // A new run: stops the series under way and clears the rows.
    void setRun(StudiedRunPointer run);
    // The series for K = 0 … maxK of the current run, replacing the one
    // under way.
    void start(int maxK);
    void cancel();
    bool running() const { return running_; }
    // K of the series the start button starts.
    QSpinBox* halvingsBox() const { return halvings_; }
    int rowsDone() const { return rowsDone_; }

    QTableWidget* table() const { return table_; }
    QCustomPlot* plot() const { return plot_; }
    // Save, print and preview of the chart, with the run's title block.
    ChartOutput* output() const { return output_; }
    // The page's title block: the run's, with the series' extent, its state
    // while it is not complete, the verdict and the note under the chart;
    // nothing before the series has a row.
    std::optional<ChartTitleBlock> titleBlock() const;

    // The selected rows under the header, tab-separated, to the clipboard
    // (Ctrl+C in the table); false when no row is selected.
    bool copySelectedRows();

    // The rows shown so far, in the order they came.
    const std::vector<ConvergenceRow>& rows() const { return rows_; }

    // The chart's graphs, in this order: the program's gaps, the exact gaps,
    // the program's gaps a logarithmic axis cannot hold (marked at its lower
    // edge), and the rings around the rows where single precision decides.
    enum PlotGraph { ProgramGapGraph, ExactGapGraph, BelowAxisGraph, MarkedGraph, CombinedGapGraph };

signals:
    // On the GUI thread, after a row has been put in the table.
    void rowShown(int k);
    void finished(bool complete);

protected:
    void changeEvent(QEvent* event) override;
    // Home on the chart shows the whole series again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The set-up, step by step; the controls' row is laid out with the rest.
    QLayout* createControls();
    void createTable();
    void createPlot();
    void createOutput();
    void createLayout(QLayout* controls);
    void connectControls();

    void showRow(const ConvergenceRow& row);
    void endSeries(bool complete);
    // Draws the rows of this series alone, axes and scale worked out anew.
    void showSeries();
    void applyPalette();
    void updateButtons();
    // What the legend must not cover: every point and line of the series.
    LegendPlace::Drawn drawnForLegend() const;

    StudiedRunPointer run_;
    std::vector<ConvergenceRow> rows_;
    EjectionInput input_{};  // the series' own, before its portions are halved
    float target_ = 0.0f;
    bool running_ = false;
    int maxK_ = 0;
    int rowsDone_ = 0;

    QSpinBox* halvings_;
    QPushButton* startButton_;
    QPushButton* cancelButton_;
    QProgressBar* progress_;
    QLabel* status_;
    QTableWidget* table_;
    QCustomPlot* plot_;
    QCPGraph* gapGraph_;
    ChartOutput* output_;
    QPushButton* saveButton_;
    QPushButton* printButton_;
    QPushButton* previewButton_;
    QCPGraph* exactGraph_;
    QCPGraph* combinedGraph_;  // 2·V(m/2) − V(m)
    QCPGraph* belowAxisGraph_;
    QCPGraph* markedGraph_;
    LegendPlace* legendPlace_;
    QLabel* note_;               // the gaps the chart cannot draw where they belong
    QLabel* verdict_;            // the one sentence on the series, once it is complete
    BackgroundWork work_{this};  // last: its threads stop before the rest goes
};

}  // namespace zarvel
