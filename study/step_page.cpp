// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/step_page.h"

#include <QComboBox>
#include <QEvent>
#include <QScrollArea>

#include <qcustomplot.h>

#include "calc/chart_views.h"
#include "study/run_chart.h"
#include "study/step_panel.h"

namespace zarvel {

StepPage::StepPage(QWidget* parent) : FoldingSplitter(parent) {
    setObjectName(QStringLiteral("stepPage"));
    chart_ = new RunChart(this);
    chart_->setObjectName(QStringLiteral("stepChart"));
    panel_ = new StepPanel(this);

    // The mark: a ring on the program's curve, over the curves and out of the legend.
    marker_ = chart_->plot()->addGraph();
    marker_->setObjectName(QStringLiteral("stepMarker"));
    marker_->setLineStyle(QCPGraph::lsNone);
    marker_->removeFromLegend();
    // And a line across the chart at its key, which finds it at any zoom.
    cursor_ = new QCPItemStraightLine(chart_->plot());
    cursor_->setObjectName(QStringLiteral("stepCursor"));
    cursor_->setVisible(false);
    applyMarkerPen();

    // A scroll area of its own, as the comparison beside the chart has:
    // only there do the wrapped texts get the height their width needs.
    panelScroll_ = new QScrollArea(this);
    panelScroll_->setObjectName(QStringLiteral("stepPanelScroll"));
    panelScroll_->setWidget(panel_);
    panelScroll_->setWidgetResizable(true);
    panelScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll_->setMinimumWidth(280);
    panelScroll_->setFocusPolicy(Qt::NoFocus);
    // Side by side where there is room, the panel under the chart where not.
    addWidget(chart_);
    addWidget(panelScroll_);
    setStretchFactor(0, 3);
    setStretchFactor(1, 1);
    setChildrenCollapsible(false);

    connect(panel_, &StepPanel::stepChanged, this, &StepPage::markStep);
    connect(panel_, &StepPanel::stepChanged, this, &StepPage::fitPanelHeight);
    // Another view gives the mark another key and value. The chart's own
    // handler of its choice was connected first, so the view has changed
    // when the mark is placed.
    if (auto* viewChoice = chart_->findChild<QComboBox*>(QStringLiteral("chartView"))) {
        connect(viewChoice, &QComboBox::currentIndexChanged, this, &StepPage::markStep);
    }
    // The chart tab's controls keep their names for the window alone: these
    // are the step tab's.
    for (auto* child : chart_->findChildren<QWidget*>()) {
        if (child->objectName().startsWith(QLatin1String("chart"))) {
            child->setObjectName(QStringLiteral("step") + child->objectName().mid(0, 1).toUpper() +
                                 child->objectName().mid(1));
        }
    }
}

void StepPage::changeEvent(QEvent* event) {
    FoldingSplitter::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyMarkerPen();
    }
}

void StepPage::resizeEvent(QResizeEvent* event) {
    FoldingSplitter::resizeEvent(event);
    fitPanelHeight();
}

void StepPage::fitPanelHeight() {
    // Under the chart the panel takes the height its texts need, and the tab
    // scrolls as a whole, rather than a strip of it scrolling on its own.
    const int height = folded() ? panel_->heightForWidth(panelScroll_->viewport()->width()) : -1;
    const int least = height > 0 ? height + 2 * panelScroll_->frameWidth() : 0;
    if (panelScroll_->minimumHeight() != least) panelScroll_->setMinimumHeight(least);
}

void StepPage::setRun(StudiedRunPointer run) {
    run_ = run;
    chart_->setRun(run);
    panel_->setRun(std::move(run));
}

void StepPage::markStep() {
    const auto& step = panel_->step();
    if (!run_ || !step) {
        marker_->data()->clear();
        cursor_->setVisible(false);
        chart_->plot()->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    const ChartViewRow& row = ChartViewRowOf(chart_->view());
    const EjectionInput& input = run_->run.input();
    const auto key = row.key(input, step->After);
    const auto value = row.value(input, step->After);
    marker_->data()->clear();
    cursor_->setVisible(key && value);
    if (key && value) {
        marker_->addData(*key, *value);
        cursor_->point1->setCoords(*key, 0.0);
        cursor_->point2->setCoords(*key, 1.0);
        // A step out of view brings the chart to it, at the same zoom.
        QCPAxis* axis = chart_->plot()->xAxis;
        if (!axis->range().contains(*key)) {
            axis->setRange(*key, axis->range().size(), Qt::AlignCenter);
        }
    }
    chart_->plot()->replot(QCustomPlot::rpQueuedReplot);
}

void StepPage::applyMarkerPen() {
    const QPalette colours = palette();
    marker_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(colours.color(QPalette::Text), 2.5),
                                             QBrush(colours.color(QPalette::Base)), 11));
    QColor line = colours.color(QPalette::Text);
    line.setAlphaF(0.35F);
    cursor_->setPen(QPen(line, 1.0, Qt::DashLine));
}

}  // namespace zarvel
