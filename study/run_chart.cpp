// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/run_chart.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/chart_data.h"
#include "calc/rule_band.h"
#include "qt_support/qt_text.h"
#include "study/chart_output.h"
#include "study/chart_page.h"
#include "study/folding_bar.h"
#include "study/label_place.h"
#include "study/legend_place.h"
#include "study/pinned_run_pens.h"
#include "study/plot_palette.h"
#include "study/reading_ticks.h"
#include "text/chart_note_words.h"
#include "text/chart_title_block.h"
#include "text/chart_view_words.h"
#include "text/comparison_words.h"
#include "text/pinned_run_words.h"
#include "text/study_words.h"

namespace zarvel {
namespace {

// The range of the values a curve holds, widened by `low` … `high`.
void Widen(const PlotCurve& curve, double& low, double& high) {
    for (const double value : curve.values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
}

// The same for the points of `curve` that are drawn within the keys lo … hi:
// those in the range and those whose line or step to a neighbour crosses it.
// A run that ends before the range is built up to its last state, which is
// not in view and must not stretch the value axis.
void WidenWithin(const PlotCurve& curve, double lo, double hi, double& low, double& high) {
    const auto size = curve.keys.size();
    const auto crosses = [&](qsizetype a, qsizetype b) {
        return a >= 0 && b < size && curve.keys[a] <= hi && curve.keys[b] >= lo;
    };
    for (qsizetype i = 0; i < size; ++i) {
        if ((curve.keys[i] >= lo && curve.keys[i] <= hi) || crosses(i - 1, i) || crosses(i, i + 1)) {
            low = std::min(low, curve.values[i]);
            high = std::max(high, curve.values[i]);
        }
    }
}

// The layer of the pinned runs: above the grid, below the current run.
const QString PinnedLayer = QStringLiteral("pinned");
// The band between the two rules, under every curve.
const QString BandLayer = QStringLiteral("ruleBand");

// What one build hands back: the current run's data and each pinned run's.
struct ChartBuild {
    ChartSeries current;
    std::vector<ChartSeries> pinned;
};

// A graph drawn over the whole plot rather than within its axis rect: the
// final state's mark at the last key would be cut in half at the edge.
class UnclippedGraph : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    QRect clipRect() const override { return mParentPlot->viewport(); }
};

// The key range to show for a run's: a run of one state (or none) has no
// length, and gets at least 0 … 1 rather than a range around its one key
// that reads negative ejection numbers.
std::pair<double, double> ShownKeyRange(std::pair<double, double> keys) {
    auto [low, high] = keys;
    if (!(high > low)) {
        low = std::min(low, 0.0);
        high = std::max(low + 1.0, high);
    }
    return {low, high};
}

}  // namespace

RunChart::RunChart(QWidget* parent) : QWidget(parent) {
    createControls();
    createPlot();
    createLayout();
    connectControls();
    applyPalette();
    applyView();
}

void RunChart::createControls() {
    viewChoice_ = new QComboBox(this);
    viewChoice_->setObjectName(QStringLiteral("chartView"));
    for (const auto& row : ChartViews) {
        viewChoice_->addItem(ToQString(ChartViewWordsOf(row.view).choice), static_cast<int>(row.view));
    }
    viewChoice_->setAccessibleName(ToQString(ViewChoiceName));

    resetButton_ = new QPushButton(ToQString(WholeRunCommand), this);
    resetButton_->setObjectName(QStringLiteral("chartReset"));
    resetButton_->setToolTip(ToQString(WholeRunHint));
    saveButton_ = new QPushButton(ToQString(SaveChartCommand), this);
    saveButton_->setObjectName(QStringLiteral("chartSave"));
    saveButton_->setToolTip(ToQString(SaveChartHint));
    printButton_ = new QPushButton(ToQString(PrintCommand), this);
    printButton_->setObjectName(QStringLiteral("chartPrint"));
    printButton_->setToolTip(ToQString(PrintHint));
    previewButton_ = new QPushButton(ToQString(PreviewButton), this);
    previewButton_->setObjectName(QStringLiteral("chartPreview"));
}

void RunChart::createPlot() {
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("chartPlot"));
    plot_->setAccessibleName(ToQString(ChartPlotName));
    // Small enough for large text on a small screen, where the controls go
    // beside it (study/folding_bar.h).
    plot_->setMinimumSize(240, 200);
    plot_->setFocusPolicy(Qt::StrongFocus);
    plot_->setToolTip(ToQString(ChartPlotHint));
    plot_->installEventFilter(this);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Zoom and pan move along the ejections; the value axis follows what is
    // in view, so that a few steps fill the height when zoomed in.
    plot_->axisRect()->setRangeDrag(Qt::Horizontal);
    plot_->axisRect()->setRangeZoom(Qt::Horizontal);
    // Ticks that read as the summary does, as many as the axes have room for.
    plot_->xAxis->setTicker(ReadingTicker(plot_->xAxis));
    plot_->yAxis->setTicker(ReadingTicker(plot_->yAxis));

    program_ = plot_->addGraph();
    continuous_ = plot_->addGraph();
    finalMark_ = new UnclippedGraph(plot_->xAxis, plot_->yAxis);
    finalMark_->setLineStyle(QCPGraph::lsNone);
    finalMark_->removeFromLegend();
    finalLabel_ = new QCPItemText(plot_);
    // Placed anew at every layout, on screen and on a page (placeLabels).
    finalLabel_->position->setType(QCPItemPosition::ptAbsolute);
    finalLabel_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    finalLabel_->setPadding(QMargins(4, 2, 4, 2));
    targetLine_ = new QCPItemStraightLine(plot_);
    targetLabel_ = new QCPItemText(plot_);
    targetLabel_->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    targetLabel_->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
    targetLabel_->setPadding(QMargins(4, 2, 4, 2));
    massNote_ = new QCPItemText(plot_);
    massNote_->position->setType(QCPItemPosition::ptAxisRectRatio);
    massNote_->position->setCoords(0.5, 0.02);
    massNote_->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
    massNote_->setPadding(QMargins(4, 2, 4, 2));
    massNote_->setText(ToQString(UnchangingMassNote));
    massNote_->setVisible(false);
    plot_->addLayer(PinnedLayer, plot_->layer(QStringLiteral("main")), QCustomPlot::limBelow);
    plot_->addLayer(BandLayer, plot_->layer(PinnedLayer), QCustomPlot::limBelow);
    bandBefore_ = plot_->addGraph();
    bandAfter_ = plot_->addGraph();
    for (auto* graph : {bandBefore_, bandAfter_}) {
        graph->setLayer(BandLayer);
        graph->setVisible(false);
    }
    bandBefore_->removeFromLegend();
    bandAfter_->removeFromLegend();
    bandAfter_->setChannelFillGraph(bandBefore_);
    bandAfter_->setName(ToQString(RuleBandName));
    plot_->legend->setVisible(true);
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignRight | Qt::AlignBottom);
    // Room at the right for the half of the final mark beyond the last key.
    plot_->axisRect()->setMinimumMargins(QMargins(15, 15, 15, 15));

    output_ = new ChartOutput(
        plot_, [this] { return titleBlock(); }, ToQString(ChartFileName), this);
    // Bottom right first: a run's speed rises from the bottom left.
    legendPlace_ = new LegendPlace(
        *plot_,
        {Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop,
         Qt::AlignLeft | Qt::AlignBottom},
        [this] { return drawnForLegend(); }, this);
    connect(plot_, &QCustomPlot::afterLayout, this, &RunChart::placeLabels);
}

void RunChart::createLayout() {
    // The controls above the plot, or at its right where their row does not fit.
    new FoldingBar(this, {viewChoice_, resetButton_, saveButton_, printButton_, previewButton_}, plot_);
    setTabOrder(viewChoice_, resetButton_);
    setTabOrder(resetButton_, saveButton_);
    setTabOrder(saveButton_, printButton_);
    setTabOrder(printButton_, previewButton_);
    setTabOrder(previewButton_, plot_);
}

void RunChart::connectControls() {
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &RunChart::onRangeChanged);
    connect(viewChoice_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setView(static_cast<ChartView>(viewChoice_->itemData(index).toInt())); });
    connect(resetButton_, &QPushButton::clicked, this, &RunChart::resetRange);
    connect(saveButton_, &QPushButton::clicked, output_, &ChartOutput::saveWithDialog);
    connect(printButton_, &QPushButton::clicked, output_, &ChartOutput::printWithDialog);
    connect(previewButton_, &QPushButton::clicked, output_, &ChartOutput::previewAndPrint);
    // The buttons are enabled with their actions, that is while there is a run.
    const auto followActions = [this] {
        saveButton_->setEnabled(output_->saveAction()->isEnabled());
        printButton_->setEnabled(output_->printAction()->isEnabled());
        previewButton_->setEnabled(output_->previewAction()->isEnabled());
    };
    for (auto* action : {output_->saveAction(), output_->printAction(), output_->previewAction()}) {
        connect(action, &QAction::changed, this, followActions);
    }
    followActions();
}

void RunChart::setRun(StudiedRunPointer run) {
    run_ = std::move(run);
    applyView();
}

void RunChart::setPinnedRuns(std::vector<PinnedChartRun> runs) {
    for (auto* graph : pinnedGraphs_) {
        plot_->removeGraph(graph);
    }
    pinnedGraphs_.clear();
    pinned_ = std::move(runs);
    legendPlace_->reset();
    for (const auto& pin : pinned_) {
        auto* graph = plot_->addGraph();
        graph->setLayer(PinnedLayer);
        graph->setPen(PinnedRunPen(pin.slot));
        pinnedGraphs_ << graph;
    }
    namePinned();

    // The view stays where it is, unless it showed everything: then it shows
    // everything again, the pinned runs' length included.
    work_.cancel();
    building_ = false;
    buildAgain_ = false;
    const auto before = fullRange_;
    updateFullRange();
    const auto range = plot_->xAxis->range();
    if (!fullRange_ || !before || (range.lower <= before->first && range.upper >= before->second)) {
        resetRange();
    } else {
        onRangeChanged(range);
    }
}

void RunChart::namePinned() {
    for (qsizetype i = 0; i < pinnedGraphs_.size(); ++i) {
        const auto& pinned = pinned_[static_cast<std::size_t>(i)].run->run;
        pinnedGraphs_[i]->setName(run_ ? ToQString(RunDifferenceName(pinned.input(), pinned.targetSpeed(),
                                                                     run_->run.input(), run_->run.targetSpeed()))
                                       : QString());
        // In the legend after the current run's curves, whichever of them the view draws.
        pinnedGraphs_[i]->removeFromLegend();
        pinnedGraphs_[i]->addToLegend();
    }
}

void RunChart::updateFullRange() {
    fullRange_.reset();
    if (!run_) {
        return;
    }
    fullRange_ = FullKeyRange(run_->run, run_->massIndex, view_);
    for (const auto& pin : pinned_) {
        const auto range = FullKeyRange(pin.run->run, pin.run->massIndex, view_);
        if (!range) {
            continue;
        }
        fullRange_ = fullRange_ ? std::pair(std::min(fullRange_->first, range->first),
                                            std::max(fullRange_->second, range->second))
                                : *range;
    }
}

std::optional<ChartTitleBlock> RunChart::titleBlock() const {
    if (!run_) {
        return std::nullopt;
    }
    const auto& run = run_->run;
    return ChartTitleBlockOf(run.input(), run.targetSpeed(), run.outcome(), ChartViewWordsOf(view_).choice);
}

void RunChart::setView(ChartView view) {
    view_ = view;
    const int index = viewChoice_->findData(static_cast<int>(view));
    if (viewChoice_->currentIndex() != index) {
        viewChoice_->setCurrentIndex(index);  // comes back here, changing nothing
    }
    applyView();
}

void RunChart::applyView() {
    const auto& row = ChartViewRowOf(view_);
    const auto& words = ChartViewWordsOf(view_);
    plot_->xAxis->setLabel(ToQString(words.keyAxis));
    plot_->yAxis->setLabel(ToQString(words.valueAxis));
    program_->setName(ToQString(words.program));
    continuous_->setName(ToQString(ContinuousCurveName));
    continuous_->setVisible(row.drawsContinuous);
    if (row.drawsContinuous) {
        continuous_->addToLegend();
    } else {
        continuous_->removeFromLegend();
    }
    targetLine_->setVisible(row.drawsTarget && run_);
    targetLabel_->setVisible(row.drawsTarget && run_);
    legendPlace_->reset();

    // A build for the run or view before is of no use now; the range reset
    // below starts the one for this.
    work_.cancel();
    building_ = false;
    buildAgain_ = false;
    updateFullRange();
    namePinned();
    // A run whose mass never changes has all its states at one ln(M0/M).
    oneKey_ = std::nullopt;
    if (run_ && row.scale == ChartScale::LogMassRatio) {
        if (const auto own = FullKeyRange(run_->run, run_->massIndex, view_); own && !(own->second > own->first)) {
            oneKey_ = own->first;
        }
    }
    massNote_->setVisible(oneKey_.has_value());
    finalMark_->data()->clear();
    finalLabel_->setVisible(false);
    if (run_) {
        const auto& run = run_->run;
        const auto target = static_cast<double>(run.targetSpeed());
        targetLine_->point1->setCoords(0.0, target);
        targetLine_->point2->setCoords(1.0, target);
        targetLabel_->position->setCoords(0.01, target);
        targetLabel_->setText(ToQString(TargetLineLabel(run.targetSpeed())));

        // The final state, marked with its value.
        const auto last = run.StateAt(run.count());
        const auto key = row.key(run.input(), last);
        const auto value = row.finalValue(last, run_->comparison);
        if (key && value) {
            const auto text = ToQString(words.finalLabel(last, *value));
            finalMark_->addData(*key, *value);
            finalLabel_->setText(text);
            finalLabel_->setVisible(true);
            plot_->setAccessibleDescription(ToQString(LastStateDescription(text.toStdString())));
        }
    }
    output_->update();
    resetRange();
}

void RunChart::resetRange() {
    if (!fullRange_) {
        program_->data()->clear();
        continuous_->data()->clear();
        for (auto* graph : pinnedGraphs_) {
            graph->data()->clear();
        }
        shown_ = {};
        plot_->xAxis->setRange(0.0, 1.0);
        plot_->yAxis->setRange(0.0, 1.0);
        plot_->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    auto [low, high] = ShownKeyRange(*fullRange_);
    if (oneKey_ && !(fullRange_->second > fullRange_->first)) {
        // The one key in the middle, not on the axis at the edge.
        low = *oneKey_ - 0.5;
        high = *oneKey_ + 0.5;
    }
    const QCPRange range(low, high);
    if (plot_->xAxis->range() == range) {
        scheduleRebuild();
    } else {
        plot_->xAxis->setRange(range);  // rebuilds through onRangeChanged
    }
}

std::optional<std::pair<double, double>> RunChart::shownRange() const {
    if (!fullRange_) {
        return std::nullopt;
    }
    const auto [low, high] = ShownKeyRange(*fullRange_);
    const QCPRange range = plot_->xAxis->range();
    if (range.lower <= low && range.upper >= high) {
        return std::nullopt;
    }
    return std::pair(range.lower, range.upper);
}

void RunChart::onRangeChanged(const QCPRange& range) {
    if (fullRange_) {
        // Keep the view on the run: a pan stops at its ends, a zoom out at its length.
        auto [low, high] = ShownKeyRange(*fullRange_);
        if (oneKey_ && !(fullRange_->second > fullRange_->first)) {
            low = *oneKey_ - 0.5;
            high = *oneKey_ + 0.5;
        }
        QCPRange bounded = range;
        if (bounded.size() > high - low) {
            bounded = QCPRange(low, high);
        } else if (bounded.lower < low) {
            bounded = QCPRange(low, low + range.size());
        } else if (bounded.upper > high) {
            bounded = QCPRange(high - range.size(), high);
        }
        if (bounded != range) {
            plot_->xAxis->setRange(bounded);  // comes back here within bounds
            return;
        }
    }
    showFinalMark();
    scheduleRebuild();
}

void RunChart::scheduleRebuild() {
    // A wheel turn changes the range several times before the next paint:
    // the data are rebuilt once, for the last of them.
    if (rebuildPending_) {
        return;
    }
    rebuildPending_ = true;
    QTimer::singleShot(0, this, &RunChart::rebuild);
}

void RunChart::rebuild() {
    rebuildPending_ = false;
    if (!run_ || !fullRange_) {
        return;
    }
    if (building_) {
        buildAgain_ = true;
        return;
    }
    building_ = true;
    const auto range = plot_->xAxis->range();
    const int columns = std::max(plot_->axisRect()->width(), 100);
    // Even the longest run's columns take a few milliseconds, but a GUI
    // thread shared with a running series can take ten times as long.
    std::vector<StudiedRunPointer> pinned;
    for (const auto& pin : pinned_) {
        pinned.push_back(pin.run);
    }
    // The pinned runs are built beside the current one, from their own
    // recordings for the same range: none is recorded again.
    work_.run(
        [run = run_, pinned = std::move(pinned), view = view_, range, columns](const BackgroundTask& task) {
            ChartBuild built;
            built.current = ToChartSeries(BuildChartData(run->run, run->massIndex, view, range.lower, range.upper,
                                                         columns));
            for (const auto& pin : pinned) {
                if (task.stopRequested()) {
                    break;  // what it would hand back is dropped
                }
                built.pinned.push_back(ToChartSeries(BuildChartData(pin->run, pin->massIndex, view, range.lower,
                                                                    range.upper, columns)));
            }
            return built;
        },
        [this](ChartBuild built) {
            building_ = false;
            showData(std::move(built.current), std::move(built.pinned));
            if (buildAgain_) {
                buildAgain_ = false;
                rebuild();
            }
        });
}

void RunChart::showData(ChartSeries data, std::vector<ChartSeries> pinned) {
    shown_ = std::move(data);
    const auto& row = ChartViewRowOf(view_);
    const bool stateByState = shown_.columns.empty();
    program_->setLineStyle(stateByState && row.steps ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
    program_->setData(shown_.program.keys, shown_.program.values, true);
    continuous_->setData(shown_.continuous.keys, shown_.continuous.values, true);
    showRuleBand();
    if (oneKey_) {
        // Every state at one key: its speeds from the lowest to the highest.
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        Widen(shown_.program, lowest, highest);
        program_->setLineStyle(QCPGraph::lsLine);
        program_->data()->clear();
        if (std::isfinite(lowest)) {
            program_->addData({*oneKey_, *oneKey_}, {lowest, highest}, true);
        }
    }

    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const auto range = plot_->xAxis->range();
    // Pinned runs can stretch the axis past the current run's end.
    if (pinned.empty()) {
        Widen(shown_.program, low, high);
    } else {
        WidenWithin(shown_.program, range.lower, range.upper, low, high);
    }
    for (std::size_t i = 0; i < pinned.size() && i < static_cast<std::size_t>(pinnedGraphs_.size()); ++i) {
        auto* graph = pinnedGraphs_[static_cast<qsizetype>(i)];
        graph->setLineStyle(pinned[i].columns.empty() && row.steps ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
        graph->setData(pinned[i].program.keys, pinned[i].program.values, true);
        WidenWithin(pinned[i].program, range.lower, range.upper, low, high);
    }
    // The value axis follows what is in view: a run that passes the target
    // shows it anyway, and one that never comes near it keeps its shape.
    if (row.drawsContinuous) {
        if (pinned.empty()) {
            Widen(shown_.continuous, low, high);
        } else {
            WidenWithin(shown_.continuous, range.lower, range.upper, low, high);
        }
    }
    // The band between the rules is drawn whole: its upper edge passes the
    // continuous curve by as much as the program falls short of it.
    if (bandAfter_->visible()) {
        for (const auto* graph : {bandBefore_, bandAfter_}) {
            for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
                if (std::isfinite(it->value) && (pinned.empty() || range.contains(it->key))) {
                    low = std::min(low, it->value);
                    high = std::max(high, it->value);
                }
            }
        }
    }
    if (std::isfinite(low) && std::isfinite(high)) {
        const double margin = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.05, 0.5);
        plot_->yAxis->setRange(low - margin, high + margin);
    }
    // The legend and the final state's label find their places as the plot
    // is laid out (placeLabels).
    showFinalMark();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void RunChart::showRuleBand() {
    const auto& row = ChartViewRowOf(view_);
    RuleBand band;
    if (run_ && row.drawsContinuous && ModelErrorApplies(run_->run.input(), run_->run.outcome())) {
        band = RuleBandAt(run_->run.input(), run_->run.count(), view_, shown_.continuous.keys);
    }
    const bool shown = !band.Empty();
    if (shown) {
        bandBefore_->setData(shown_.continuous.keys, QVector<double>(band.before.begin(), band.before.end()), true);
        bandAfter_->setData(shown_.continuous.keys, QVector<double>(band.after.begin(), band.after.end()), true);
    } else {
        bandBefore_->data()->clear();
        bandAfter_->data()->clear();
    }
    bandBefore_->setVisible(shown);
    bandAfter_->setVisible(shown);
    if (shown) {
        bandAfter_->addToLegend();
    } else {
        bandAfter_->removeFromLegend();
    }
}

void RunChart::showFinalMark() {
    const bool inView = !finalMark_->data()->isEmpty() &&
                        plot_->xAxis->range().contains(finalMark_->data()->at(0)->key) &&
                        plot_->yAxis->range().contains(finalMark_->data()->at(0)->value);
    finalMark_->setVisible(inView);
}

QPolygonF RunChart::drawnCurve(const QCPGraph& graph, double from, double to) const {
    QPolygonF curve;
    if (!graph.visible()) {
        return curve;
    }
    const bool steps = graph.lineStyle() == QCPGraph::lsStepLeft;
    const auto data = graph.data();
    for (auto it = data->findBegin(from); it != data->constEnd() && it->key <= to; ++it) {
        const QPointF at(plot_->xAxis->coordToPixel(it->key), plot_->yAxis->coordToPixel(it->value));
        if (steps && !curve.isEmpty()) {
            curve << QPointF(at.x(), curve.last().y());  // the step's level, then its rise
        }
        curve << at;
    }
    return curve;
}

void RunChart::placeLabels() {
    legendPlace_->place();
    placeFinalLabel();
}

LegendPlace::Drawn RunChart::drawnForLegend() const {
    LegendPlace::Drawn drawn;
    const auto range = plot_->xAxis->range();
    drawn.curves = {drawnCurve(*program_, range.lower, range.upper),
                    drawnCurve(*continuous_, range.lower, range.upper)};
    for (const auto* graph : pinnedGraphs_) {
        drawn.curves.push_back(drawnCurve(*graph, range.lower, range.upper));
    }
    for (const auto* label : {targetLabel_, massNote_}) {
        if (label->visible()) {
            drawn.avoid.emplace_back(label->topLeft->pixelPosition(), label->bottomRight->pixelPosition());
        }
    }
    if (finalMark_->visible() && !finalMark_->data()->isEmpty()) {
        const auto mark = finalMark_->data()->at(0);
        const QPointF point(plot_->xAxis->coordToPixel(mark->key), plot_->yAxis->coordToPixel(mark->value));
        drawn.avoid.emplace_back(point.x() - 8.0, point.y() - 8.0, 16.0, 16.0);
    }
    return drawn;
}

void RunChart::placeFinalLabel() {
    const QRectF area = plot_->axisRect()->rect();
    if (finalMark_->data()->isEmpty() || area.isEmpty()) {
        finalLabel_->setVisible(false);
        return;
    }
    const auto mark = finalMark_->data()->at(0);
    const QPointF point(plot_->xAxis->coordToPixel(mark->key), plot_->yAxis->coordToPixel(mark->value));
    // Beyond the plot the label would stand for nothing in view.
    finalLabel_->setVisible(std::isfinite(point.x()) && std::isfinite(point.y()) &&
                            area.adjusted(-1.0, -1.0, 1.0, 1.0).contains(point));
    if (!finalLabel_->visible()) {
        return;
    }
    // The label's size as it draws itself: its text and its padding.
    const QRectF text = QFontMetricsF(finalLabel_->font())
                            .boundingRect(QRectF(), static_cast<int>(Qt::TextDontClip | finalLabel_->textAlignment()),
                                          finalLabel_->text());
    const QMargins padding = finalLabel_->padding();
    const QSizeF size(text.width() + padding.left() + padding.right(),
                      text.height() + padding.top() + padding.bottom());
    // The target's label above its line, or under it where the line runs
    // along the plot's top.
    targetLabel_->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    if (targetLabel_->visible() && targetLabel_->topLeft->pixelPosition().y() < area.top()) {
        targetLabel_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    std::vector<QRectF> avoid;
    if (targetLabel_->visible()) {
        avoid.emplace_back(targetLabel_->topLeft->pixelPosition(), targetLabel_->bottomRight->pixelPosition());
    }
    if (plot_->legend->visible()) {
        avoid.emplace_back(plot_->legend->outerRect());
    }
    if (massNote_->visible()) {
        avoid.emplace_back(massNote_->topLeft->pixelPosition(), massNote_->bottomRight->pixelPosition());
    }
    // The last tenth of the curves in view, up to the final state.
    const auto range = plot_->xAxis->range();
    const double from = mark->key - range.size() / 10.0;
    const std::vector<QPolygonF> curves{drawnCurve(*program_, from, mark->key),
                                        drawnCurve(*continuous_, from, mark->key)};
    constexpr double Gap = 8.0;  // clear of the final mark's disc
    const QRectF place = PlaceLabel(size, point, Gap, area, avoid, curves);
    finalLabel_->position->setCoords(place.topLeft());
    // Where no place beside the mark is clear (large text on a small plot),
    // the legend goes under the plot and the label is placed anew there.
    const bool clear = std::none_of(avoid.begin(), avoid.end(),
                                    [&](const QRectF& other) { return place.intersects(other); }) &&
                       std::none_of(curves.begin(), curves.end(),
                                    [&](const QPolygonF& curve) { return CrossesRect(curve, place); });
    if (!clear) {
        legendPlace_->makeRoom();
    }
}

void RunChart::applyPalette() {
    const auto colours = palette();
    const QColor text = colours.color(QPalette::Text);
    const QColor base = colours.color(QPalette::Base);
    const QColor grid = colours.color(QPalette::Mid);
    const QColor programColour = colours.color(QPalette::Highlight);
    // The second series dashed in the text colour, which every theme keeps
    // readable on its base and apart from the selection colour.
    const QColor continuousColour = text;
    const QColor targetColour = colours.color(QPalette::LinkVisited);

    ApplyAxisPalette(*plot_, colours);
    plot_->legend->setBrush(base);
    plot_->legend->setBorderPen(QPen(grid));
    plot_->legend->setTextColor(text);
    program_->setPen(QPen(programColour, 2));
    continuous_->setPen(QPen(continuousColour, 1.5, Qt::DashLine));
    // The band green, a hue no theme selects with and no pinned run takes,
    // its fill dense enough to show on a dark base and light enough on a
    // light one for the curves to show through, its edges a thin line of the
    // same hue. One colour for every theme, so that a page prints the same
    // under each (print keeps the hue at a grey of its own).
    QColor bandColour(0x3C, 0xB4, 0x3C);
    bandColour.setAlpha(200);
    for (auto* graph : {bandBefore_, bandAfter_}) {
        graph->setPen(QPen(bandColour, 1));
    }
    bandColour.setAlpha(85);
    bandAfter_->setBrush(bandColour);
    finalMark_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, programColour, programColour, 9));
    // The labels on a patch of the background, so that a curve under them
    // does not cross their text.
    finalLabel_->setColor(text);
    finalLabel_->setBrush(base);
    targetLabel_->setBrush(base);
    targetLine_->setPen(QPen(targetColour, 1.5, Qt::DashDotLine));
    targetLabel_->setColor(targetColour);
    massNote_->setColor(text);
    massNote_->setBrush(base);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

bool RunChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched != plot_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* axis = plot_->xAxis;
    const double step = axis->range().size() / 10.0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        axis->scaleRange(0.8, axis->range().center());
        return true;
    case Qt::Key_Minus:
        axis->scaleRange(1.25, axis->range().center());
        return true;
    case Qt::Key_Left:
        axis->moveRange(-step);
        return true;
    case Qt::Key_Right:
        axis->moveRange(step);
        return true;
    case Qt::Key_Home:
        resetRange();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void RunChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
}

void RunChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    legendPlace_->reset();  // a larger plot may have a free corner again
    scheduleRebuild();      // as many columns as the chart is pixels wide
}

bool RunChart::savePng(const QString& fileName) {
    const auto title = titleBlock();
    return title && SaveChartPng(*plot_, *title, fileName);
}

bool RunChart::savePdf(const QString& fileName) {
    const auto title = titleBlock();
    return title && SaveChartPdf(*plot_, *title, fileName);
}

}  // namespace zarvel
