// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/convergence_panel.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "calc/convergence_chart.h"
#include "calc/cpu_count.h"
#include "qt_support/qt_text.h"
#include "study/chart_output.h"
#include "study/csv_style_choice.h"
#include "study/legend_place.h"
#include "study/plot_palette.h"
#include "study/reading_ticks.h"
#include "text/chart_title_block.h"
#include "text/comparison_words.h"
#include "text/convergence_cells.h"
#include "text/convergence_page_words.h"
#include "text/convergence_row_words.h"
#include "text/convergence_words.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/outcome_words.h"
#include "text/study_summary.h"
#include "text/study_words.h"

namespace zarvel {
namespace {

QCPRange RangeOf(const AxisRange& range) { return {range.Lower, range.Upper}; }

// The graph's points, already in rising keys.
void SetPoints(QCPGraph& graph, const std::vector<ChartPoint>& points) {
    QVector<double> keys, values;
    for (const ChartPoint& point : points) {
        keys << point.Key;
        values << point.Value;
    }
    // `true` tells QCustomPlot that the keys are sorted, so it does not sort them itself. Points
    // out of order would break its lookups by key, so the caller must pass them rising.
    graph.setData(keys, values, true);
}

}  // namespace

ConvergencePanel::ConvergencePanel(QWidget* parent) : QWidget(parent) {
    // The order matters: createOutput needs plot_, createLayout places the widgets of all the
    // earlier steps, and applyPalette styles the graphs that createPlot adds. setRun(nullptr)
    // comes last because it touches the table, graphs, legend, labels and output to put the panel
    // in its empty state.
    auto* controls = createControls();
    createTable();
    createPlot();
    createOutput();
    createLayout(controls);
    connectControls();
    applyPalette();
    setRun(nullptr);
}

QLayout* ConvergencePanel::createControls() {
    auto* halvingsCaption = new QLabel(ToQString(HalvingsCaption), this);
    halvings_ = new QSpinBox(this);
    halvings_->setObjectName(QStringLiteral("convergenceHalvings"));
    halvings_->setRange(Halvings.fewest, Halvings.most);
    halvings_->setValue(DefaultHalvings);
    halvings_->setAccessibleName(ToQString(HalvingsName));
    halvingsCaption->setBuddy(halvings_);
    startButton_ = new QPushButton(ToQString(StartSeriesCommand), this);
    startButton_->setObjectName(QStringLiteral("convergenceStart"));
    cancelButton_ = new QPushButton(ToQString(CancelSeriesCommand), this);
    cancelButton_->setObjectName(QStringLiteral("convergenceCancel"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("convergenceProgress"));
    progress_->setAccessibleName(ToQString(SeriesProgressName));
    progress_->setFormat(ToQString(SeriesProgressFormat));
    // A range of 0 to 1 rather than 0 to 0, which Qt would show as a moving busy bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("convergenceStatus"));
    status_->setWordWrap(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(halvingsCaption);
    controls->addWidget(halvings_);
    controls->addWidget(startButton_);
    controls->addWidget(cancelButton_);
    controls->addWidget(progress_, 1);
    return controls;
}

void ConvergencePanel::createTable() {
    table_ = new QTableWidget(0, static_cast<int>(ConvergenceColumnCount), this);
    table_->setObjectName(QStringLiteral("convergenceTable"));
    table_->setAccessibleName(ToQString(SeriesTableName));
    QStringList captions;
    // Captions follow the order of ConvergenceColumns; showRow uses the same column index for its
    // cells, so the two stay aligned when a column is moved.
    for (const ConvergenceColumnRow& column : ConvergenceColumns) {
        captions << ToQString(column.screenCaption);
    }
    table_->setHorizontalHeaderLabels(captions);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* copy = new QAction(ToQString(CopyRowsCommand), table_);
    copy->setShortcut(QKeySequence::Copy);
    // The copy shortcut acts only while the focus is in the table, so it does not take the key
    // from other widgets, such as the verdict label with its selectable text.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &ConvergencePanel::copySelectedRows);
}

void ConvergencePanel::createPlot() {
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("convergencePlot"));
    plot_->setAccessibleName(ToQString(SeriesPlotName));
    plot_->setMinimumSize(360, 240);
    // On a logarithmic axis each halving is the same step, so 1, 1/2, 1/4 and 1/8 lie evenly
    // spaced.
    plot_->xAxis->setScaleType(QCPAxis::stLogarithmic);
    plot_->xAxis->setTicker(ReadingLogTicker(plot_->xAxis));
    plot_->xAxis->setLabel(ToQString(SeriesPortionAxis));
    plot_->yAxis->setLabel(ToQString(SeriesGapAxis));
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->setToolTip(ToQString(SeriesPlotHint));
    // The plot must be able to take the focus by click or Tab, or the Home key handled in
    // eventFilter would never reach it.
    plot_->setFocusPolicy(Qt::StrongFocus);
    plot_->installEventFilter(this);
    gapGraph_ = plot_->addGraph();
    gapGraph_->setName(ToQString(ProgramGapLegend));
    exactGraph_ = plot_->addGraph();
    exactGraph_->setName(ToQString(ExactGapLegend));
    belowAxisGraph_ = plot_->addGraph();
    belowAxisGraph_->setName(ToQString(BelowAxisLegend));
    // Points only, with no joining line. drawnForLegend reads this style to decide whether the
    // graph has a line to keep clear of.
    belowAxisGraph_->setLineStyle(QCPGraph::lsNone);
    markedGraph_ = plot_->addGraph();
    markedGraph_->setName(ToQString(PrecisionLegend));
    markedGraph_->setLineStyle(QCPGraph::lsNone);
    combinedGraph_ = plot_->addGraph();
    combinedGraph_->setName(ToQString(CombinedGapLegend));
    plot_->legend->setVisible(true);
    // Bottom right is most often clear: large portions have large gaps, and
    // the program's strays and the marks at the axis' edge lie at small ones.
    // Where it is not, the legend goes to a corner that is, at every layout.
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignRight | Qt::AlignBottom);
    legendPlace_ = new LegendPlace(
        *plot_,
        {Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom,
         Qt::AlignRight | Qt::AlignTop},
        [this] { return drawnForLegend(); }, this);
    connect(plot_, &QCustomPlot::afterLayout, legendPlace_, &LegendPlace::place);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("convergenceNote"));
    note_->setWordWrap(true);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("convergenceVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ConvergencePanel::createOutput() {
    // The title is handed over as a function, so it reads the status, verdict and note as they
    // stand when it is called, not as they are now.
    output_ = new ChartOutput(
        plot_, [this] { return titleBlock(); }, ToQString(SeriesFileName), this);
    saveButton_ = new QPushButton(output_->saveAction()->text(), this);
    saveButton_->setObjectName(QStringLiteral("convergenceSave"));
    printButton_ = new QPushButton(output_->printAction()->text(), this);
    printButton_->setObjectName(QStringLiteral("convergencePrint"));
    // The chart tab's shorter caption: the action's own is cut at 800 × 600.
    previewButton_ = new QPushButton(ToQString(PreviewButton), this);
    previewButton_->setObjectName(QStringLiteral("convergencePreview"));
    connect(saveButton_, &QPushButton::clicked, output_, &ChartOutput::saveWithDialog);
    connect(printButton_, &QPushButton::clicked, output_, &ChartOutput::printWithDialog);
    connect(previewButton_, &QPushButton::clicked, output_, &ChartOutput::previewAndPrint);
    // Enabled with their actions, that is once the series has a row.
    const auto followActions = [this] {
        saveButton_->setEnabled(output_->saveAction()->isEnabled());
        printButton_->setEnabled(output_->printAction()->isEnabled());
        previewButton_->setEnabled(output_->previewAction()->isEnabled());
    };
    for (auto* action : {output_->saveAction(), output_->printAction(), output_->previewAction()}) {
        connect(action, &QAction::changed, this, followActions);
    }
    // QAction::changed tells only of later changes, so the buttons take their first state from
    // this call.
    followActions();
}

std::optional<ChartTitleBlock> ConvergencePanel::titleBlock() const {
    // Any row of the series is a page, whichever of its graphs draws it:
    // where every program gap is ≤ 0 only the exact gaps and the marks at the
    // axis' edge are drawn.
    if (!run_ || rows_.empty()) {
        return std::nullopt;
    }
    const auto& run = run_->run;
    auto title = ChartTitleBlockOf(run.input(), run.targetSpeed(), run.outcome(), ConvergenceChartCaption);
    // What the panel says beside the chart, the page says too.
    title.notes = {ConvergenceSeriesExtent(maxK_)};
    // K runs from 0 to maxK_, which makes maxK_ + 1 rows: a series to K = 10 is whole at 11. A
    // page of a running, cancelled or stopped series carries its status, so that a part is not
    // taken for the whole.
    if (running_ || rowsDone_ < maxK_ + 1) {
        title.notes.push_back(status_->text().toStdString());
    }
    // Empty until a series completes: start and setRun clear it, and endSeries fills it only for a
    // complete one.
    title.notes.push_back(verdict_->text().toStdString());
    title.notes.push_back(note_->text().toStdString());
    return title;
}

void ConvergencePanel::createLayout(QLayout* controls) {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    auto* chart = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(plot_, 1);
    chartLayout->addWidget(note_);
    chartLayout->addWidget(verdict_);
    splitter->addWidget(chart);
    // Neither the table nor the chart can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(saveButton_);
    statusRow->addWidget(printButton_);
    statusRow->addWidget(previewButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(statusRow);
    layout->addWidget(splitter, 1);
    // Each call puts its second widget right after its first, so the pairs form one chain and must
    // stay in this order. A new control needs both of its neighbours' pairs changed.
    setTabOrder(halvings_, startButton_);
    setTabOrder(startButton_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    setTabOrder(table_, saveButton_);
    setTabOrder(saveButton_, printButton_);
    setTabOrder(printButton_, previewButton_);
    setTabOrder(previewButton_, plot_);
}

void ConvergencePanel::connectControls() {
    // Through a lambda because clicked carries a bool, which a direct connection would convert to
    // an int and pass as maxK.
    connect(startButton_, &QPushButton::clicked, this, [this] { start(halvings_->value()); });
    connect(cancelButton_, &QPushButton::clicked, this, &ConvergencePanel::cancel);
}

// Before any member or child widget is destroyed: the background work holds `this`, and the rows
// it posts write to the table and rows_.
ConvergencePanel::~ConvergencePanel() { work_.stopAll(); }

void ConvergencePanel::setRun(StudiedRunPointer run) {
    // First, while run_ is still the old run: a running series ends and its listeners hear
    // finished(false) before anything is replaced. The status text cancel() sets is overwritten
    // further down.
    cancel();
    run_ = std::move(run);
    // Emptied before showSeries and output_->update(), which both read the rows: the graphs lose
    // their points and titleBlock() has no page to give. `run` may be null, which leaves the panel
    // with no run and Start disabled.
    rows_.clear();
    table_->setRowCount(0);
    showSeries();
    verdict_->clear();
    // No count before a series starts: «0 из 1» would stand for nothing.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_->setText(run_ ? ToQString(ConvergenceReadyStatus()) : QString());
    updateButtons();
    output_->update();
}

void ConvergencePanel::start(int maxK) {
    if (!run_) {
        return;
    }
    // A new start replaces a running series, and finished(false) is emitted for the old one before
    // the state below is set up. With nothing running this does nothing.
    cancel();
    // Clamped here as well as in the spin box, since a caller may pass any number; the box is then
    // set to the value in use.
    maxK_ = std::clamp(maxK, Halvings.fewest, Halvings.most);
    halvings_->setValue(maxK_);
    rowsDone_ = 0;
    running_ = true;
    table_->setRowCount(maxK_ + 1);
    constexpr int halvings = static_cast<int>(ColumnIndex(ConvergenceColumn::Halvings));
    for (int k = 0; k <= maxK_; ++k) {
        for (int column = 0; column < table_->columnCount(); ++column) {
            // Every cell gets its item now, because showRow uses table_->item() without a null
            // check. The table owns the items and deletes those they replace, so bold marks of an
            // earlier series go too. Only the K column is filled in advance: with maxK_ = 3, rows
            // 0 to 3.
            table_->setItem(k, column, new QTableWidgetItem(column == halvings ? QString::number(k) : QString()));
        }
    }
    rows_.clear();
    showSeries();
    verdict_->clear();
    progress_->setRange(0, maxK_ + 1);
    progress_->setValue(0);
    progress_->setTextVisible(true);
    status_->setText(ToQString(ConvergenceRunningStatus(maxK_)));
    updateButtons();
    output_->update();

    // Kept as members for showRow and copySelectedRows, which word the rows later. The task gets
    // copies of its own, so the worker threads read no member that the GUI thread may change when
    // another run is set.
    input_ = run_->run.input();
    target_ = run_->run.targetSpeed();
    const auto input = input_;
    const auto target = target_;
    work_.run(
        [this, input, target, maxK = maxK_](const BackgroundTask& task) {
            // Every CPU the process may use but one, which stays with the GUI
            // thread: with all of them busy the window would wait for the scheduler.
            const int threads = std::max(1, UsableCpuCount() - 1);
            // The rows come from the series' own threads, each posted to the
            // GUI thread as it is done; the destructor joins before `this` goes.
            return RunConvergence(input, target, maxK, threads, task.stopToken(),
                                  [this, &task](const ConvergenceRow& row) {
                                      // The row is captured by value: the posted function runs
                                      // later on the GUI thread, when the reference given to this
                                      // callback may no longer hold.
                                      task.post([this, row] { showRow(row); });
                                  });
        },
        [this](bool complete) { endSeries(complete); });
}

void ConvergencePanel::cancel() {
    // With nothing running there is no series to end, so finished is not emitted a second time.
    if (!running_) {
        return;
    }
    work_.cancel();  // rows still on their way are dropped
    // Cleared before updateButtons, which reads it. The rows already shown stay in rows_ and the
    // table, so a cancelled series can still be copied, saved and printed.
    running_ = false;
    status_->setText(ToQString(ConvergenceCancelledStatus(rowsDone_, maxK_ + 1)));
    updateButtons();
    emit finished(false);
}

void ConvergencePanel::showRow(const ConvergenceRow& row) {
    // K is the table row as well, so a K outside the table would have no items to write to.
    if (row.K < 0 || row.K >= table_->rowCount()) {
        return;
    }
    const auto cells = ConvergenceRowWords(input_, target_, row);
    const bool marked = !cells[ColumnIndex(ConvergenceColumn::Mark)].text.empty();
    for (std::size_t column = 0; column < ConvergenceColumnCount; ++column) {
        auto* item = table_->item(row.K, static_cast<int>(column));
        item->setText(ToQString(cells[column].text));
        item->setTextAlignment(ConvergenceColumns[column].words ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(ToQString(cells[column].toolTip));
        // A marked row stands out by its K and its mark.
        const auto name = ConvergenceColumns[column].column;
        if (marked && (name == ConvergenceColumn::Halvings || name == ConvergenceColumn::Mark)) {
            auto font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    // In order of arrival, which need not be K order as the rows come from several threads. Code
    // that needs K order must sort, as copySelectedRows does.
    rows_.push_back(row);
    showSeries();
    ++rowsDone_;
    progress_->setValue(rowsDone_);
    // After the row is in rows_: titleBlock() gives a page only when there is one, so the first
    // row is what makes saving and printing possible.
    output_->update();
    emit rowShown(row.K);
}

void ConvergencePanel::showSeries() {
    // Called for each new row and for Home, and rebuilt from all the rows each time. Without a
    // run, rows_ is empty and the portion mass is passed as 0.
    const ConvergenceChart chart = ConvergenceChartOf(rows_, run_ ? run_->run.input().PortionMass : 0.0f);
    legendPlace_->reset();  // placed anew for these rows
    SetPoints(*gapGraph_, chart.ProgramGaps);
    SetPoints(*exactGraph_, chart.ExactGaps);
    SetPoints(*combinedGraph_, chart.CombinedGaps);
    SetPoints(*belowAxisGraph_, chart.BelowAxis);
    SetPoints(*markedGraph_, chart.Marked);
    // These three are listed in the legend only while they have points; the other two keep their
    // entries. addToLegend does nothing for a graph already listed, so repeating it for each row
    // adds no duplicates.
    for (auto* graph : {belowAxisGraph_, markedGraph_, combinedGraph_}) {
        if (graph->data()->isEmpty()) {
            graph->removeFromLegend();
        } else {
            graph->addToLegend();
        }
    }

    auto* axis = plot_->yAxis;
    // The scale may change from one row to the next, so scale and ticker are both set each time
    // and always as a pair: a ticker for one scale would space its ticks badly on the other.
    if (chart.Logarithmic) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(ReadingLogTicker(axis));
    } else {
        axis->setScaleType(QCPAxis::stLinear);
        axis->setTicker(ReadingTicker(axis));
    }
    // After the scale type, since QCustomPlot may adjust an axis range when the scale turns
    // logarithmic. Setting both ranges also undoes any drag or zoom, which is what Home is for,
    // but each new row does it too.
    plot_->xAxis->setRange(RangeOf(chart.Portions));
    axis->setRange(RangeOf(chart.Gaps));
    note_->setText(ToQString(ConvergenceChartNote(rows_, chart.Logarithmic)));
    note_->setVisible(!note_->text().isEmpty());
    // Queued, so that several calls before control returns to the event loop end in one drawing.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

LegendPlace::Drawn ConvergencePanel::drawnForLegend() const {
    // Each graph's line, and a square around each of its points as large as
    // the biggest mark (the rings of 15 px).
    constexpr double Half = 8.0;
    // Everything is in pixels at the present axis ranges and layout, so the result goes stale at
    // the next zoom, resize or new row and must not be kept.
    LegendPlace::Drawn drawn;
    for (auto* graph : {gapGraph_, exactGraph_, combinedGraph_, belowAxisGraph_, markedGraph_}) {
        QPolygonF line;
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
            const QPointF at(plot_->xAxis->coordToPixel(it->key), plot_->yAxis->coordToPixel(it->value));
            // A point without a finite position is left out of both the squares and the line,
            // which then joins its neighbours directly.
            if (!std::isfinite(at.x()) || !std::isfinite(at.y())) {
                continue;
            }
            line << at;
            // A point at (100, 50) gives a square from 92 to 108 across and 42 to 58 down, just
            // over the 7.5 px radius of the largest ring.
            drawn.curves.push_back(QPolygonF(QRectF(at.x() - Half, at.y() - Half, 2.0 * Half, 2.0 * Half)));
        }
        if (graph->lineStyle() != QCPGraph::lsNone) {
            drawn.curves.push_back(line);
        }
    }
    return drawn;
}

void ConvergencePanel::endSeries(bool complete) {
    // Cleared before updateButtons, so Cancel is disabled by the time listeners hear finished.
    running_ = false;
    status_->setText(ToQString(complete ? ConvergenceDoneStatus(maxK_ + 1)
                                        : ConvergenceStoppedStatus(rowsDone_, maxK_ + 1)));
    // The sentence weighs the whole series: a part of it could name a later
    // portion than the one from which single precision decides.
    if (complete) {
        verdict_->setText(ToQString(ConvergenceVerdict(rows_)));
    }
    updateButtons();
    emit finished(complete);
}

bool ConvergencePanel::copySelectedRows() {
    const auto selected = table_->selectionModel()->selectedRows();
    // With no row selected the clipboard keeps what it held.
    if (selected.isEmpty()) {
        return false;
    }
    // The rows in K order, as the table shows them; a row still on its way has nothing to copy.
    std::vector<ConvergenceRow> rows;
    for (const auto& row : rows_) {
        const bool chosen = std::any_of(selected.begin(), selected.end(),
                                        [&](const QModelIndex& index) { return index.row() == row.K; });
        if (chosen) {
            rows.push_back(row);
        }
    }
    // rows_ is in order of arrival, so rows 2, 0, 1 are put back to 0, 1, 2 here.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.K < b.K; });
    // The numbers as the table tab's CSV style writes them, so that a
    // spreadsheet of that style reads them as numbers.
    const char point = RememberedCsvStyle().decimalPoint;
    QGuiApplication::clipboard()->setText(ToQString(ConvergenceRowsAsTabText(input_, target_, rows, point)));
    return true;
}

void ConvergencePanel::updateButtons() {
    // Start stays enabled during a series: pressing it again cancels the running one and begins
    // anew. Only Cancel depends on running_.
    startButton_->setEnabled(run_ != nullptr);
    halvings_->setEnabled(run_ != nullptr);
    cancelButton_->setEnabled(running_);
}

void ConvergencePanel::applyPalette() {
    // The colours are copied into pens and brushes, which do not follow the theme by themselves.
    // Graphs added to the plot need their style set here too, or they keep QCustomPlot's defaults.
    const auto colours = palette();
    const QColor point = colours.color(QPalette::Highlight);
    const QColor text = colours.color(QPalette::Text);
    const QColor mark = colours.color(QPalette::LinkVisited);
    ApplyAxisPalette(*plot_, colours);
    plot_->legend->setBrush(colours.color(QPalette::Base));
    plot_->legend->setBorderPen(QPen(colours.color(QPalette::Mid)));
    plot_->legend->setTextColor(text);
    // The exact gap the clean line in the text colour, which every theme
    // keeps readable; the program's dashed in the selection colour, with
    // squares, so that the two part in grey print too.
    exactGraph_->setPen(QPen(text, 2));
    exactGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, text, text, 5));
    // The two runs' combination dotted in the text colour with open
    // diamonds: apart from both lines in grey print as well.
    combinedGraph_->setPen(QPen(text, 1.5, Qt::DotLine));
    combinedGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(text, 1.5), Qt::NoBrush, 8));
    gapGraph_->setPen(QPen(point, 1.5, Qt::DashLine));
    gapGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, point, point, 7));
    // This graph and the next have no joining line, so they get only a scatter style.
    belowAxisGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangleInverted, point, point, 10));
    // Open rings, so that the mark under them stays visible. They are the largest marks: if they
    // grow, Half in drawnForLegend must grow with them.
    markedGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(mark, 2), Qt::NoBrush, 15));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

bool ConvergencePanel::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for key events. Home fits the
    // axes to the series again, and returning true keeps the key from going on to the plot.
    if (watched == plot_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Home) {
        showSeries();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ConvergencePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this when the theme or the widget's palette changes; the plot's copied colours are
    // then set again.
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
}

}  // namespace zarvel
