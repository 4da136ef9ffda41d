// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window: the main window's last calculation as a chart beside the
// rocket equation, every state in a table, and how the result converges as
// the portions shrink. One window, not modal; it follows each calculation.
// Its work runs off the GUI thread and stops when the window closes or goes.
#pragma once

#include <QList>
#include <QWidget>

#include <optional>

#include "calc/ejection.h"
#include "study/run_loader.h"

class QLabel;
class QTabWidget;

namespace zarvel {

class ChartOutput;
class ConvergencePanel;
class PinnedRunsPanel;
class RunChart;
class StepPage;
class StudyZoom;
class SummaryArea;
class TablePanel;

class StudyWindow : public QWidget {
    Q_OBJECT

public:
    // targetSpeed: the program's target, m/s. With a parent the window stays a
    // window of its own, and closing the parent does not wait for it.
    explicit StudyWindow(float targetSpeed, QWidget* parent = nullptr);
    ~StudyWindow() override;

    // The main window's newest calculation (reached, faulted or unreachable).
    // Stops the series under way; an export under way finishes from its run.
    void showCalculation(const zarvel::EjectionInput& input, const zarvel::EjectionOutcome& outcome);

    // Shows the window, or brings it to the front. The first time it opens
    // within the free area of the screen it is on, at a size that fits there.
    void open();

    // The size it opens at where the screen has room for it.
    static constexpr QSize PreferredSize{1180, 760};

    // Where the window opens on a screen whose free area is `available`, given
    // the room the window frame takes (`frame`: extra width and height): the
    // preferred size, or the free area less the frame where that is smaller
    // (the pages fold and scroll as they do when resized by hand), centred in
    // it. The window's own geometry, without the frame.
    static QRect FittedGeometry(QRect available, QSize frame);

    // The run shown now; empty before the first calculation has been recorded.
    const StudiedRunPointer& run() const { return run_; }
    bool loading() const;

    RunChart* chart() const { return chart_; }
    // Save, print and preview of the chart on the open tab (Ctrl+S, Ctrl+P);
    // none on the table's tab.
    ChartOutput* shownChartOutput() const;
    TablePanel* tablePanel() const { return table_; }
    ConvergencePanel* convergencePanel() const { return convergence_; }
    PinnedRunsPanel* pinnedRunsPanel() const { return pinned_; }
    // The step tab: the ejections one at a time.
    StepPage* stepPage() const { return steps_; }
    // Ctrl++, Ctrl+− and Ctrl+0: the size of the window's text.
    StudyZoom* zoom() const { return zoom_; }

signals:
    // A calculation has been recorded and is on show.
    void runShown();
    // F1: the help, at its part on this window.
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The set-up, step by step: each step returns what a later one lays out.
    void createLoader();
    void createSummary();
    QWidget* createChartPage();
    QWidget* createComparison();
    void createTabs(QWidget* chartPage);
    QWidget* createCloseControls();  // the Close button, and Escape
    void createChartKeys();          // Ctrl+S and Ctrl+P for the chart on show
    void createLayout(QWidget* closeButton);
    void createHelpKey();

    void startLoading();
    void onLoaded(StudiedRunPointer run);
    void showSummary();
    void showComparison();
    // Places the window on its screen's free area (FittedGeometry).
    void fitToScreen();

    float targetSpeed_;
    bool placed_ = false;  // fitted to the screen, at the first show
    // A calculation that came while the window was closed: recorded when it opens.
    std::optional<EjectionInput> pending_;
    EjectionInput loadingInput_{};
    StudiedRunPointer run_;

    QLabel* summary_;
    SummaryArea* summaryArea_;
    QTabWidget* tabs_;
    RunChart* chart_;
    QWidget* comparison_;
    QLabel* programValue_;
    QLabel* exactValue_;
    QLabel* exactCountValue_;
    QLabel* continuousValue_;
    QLabel* continuousTargetValue_;
    QLabel* gapValue_;
    // The model's error: the shortfall estimated and measured, the
    // after-throw rule, the formula between the rules.
    QList<QLabel*> errorValues_;
    QLabel* explanation_;
    PinnedRunsPanel* pinned_;
    TablePanel* table_;
    ConvergencePanel* convergence_;
    StepPage* steps_;
    RunLoader* loader_;
    StudyZoom* zoom_;
};

}  // namespace zarvel
