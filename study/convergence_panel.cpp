// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/convergence_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <qcustomplot.h>

#include "calc/cpu_count.h"
#include "runtime/comparison_words.h"
#include "runtime/messages.h"
#include "runtime/number_text.h"
#include "runtime/outcome_words.h"
#include "runtime/qt_text.h"
#include "runtime/table_number.h"
#include "runtime/study_summary.h"
#include "study/plot_palette.h"

namespace zarvel {
namespace {

enum ConvergenceColumn { KColumn, PortionColumn, OutcomeColumn, CountColumn, SpeedColumn, MassColumn,
                         ContinuousColumn, GapColumn, ColumnCount };

}  // namespace

ConvergencePanel::ConvergencePanel(QWidget* parent) : QWidget(parent) {
    auto* controls = createControls();
    createTable();
    createPlot();
    createLayout(controls);
    connectControls();
    applyPalette();
    setRun(nullptr);
}

QLayout* ConvergencePanel::createControls() {
    auto* halvingsCaption = new QLabel(QStringLiteral("Делений порции пополам K (m, m/2, … m/2^K):"), this);
    halvings_ = new QSpinBox(this);
    halvings_->setObjectName(QStringLiteral("convergenceHalvings"));
    halvings_->setRange(1, MostHalvings);
    halvings_->setValue(DefaultHalvings);
    halvings_->setAccessibleName(QStringLiteral("Делений порции пополам K"));
    halvingsCaption->setBuddy(halvings_);
    startButton_ = new QPushButton(QStringLiteral("Рассчитать ряд"), this);
    startButton_->setObjectName(QStringLiteral("convergenceStart"));
    cancelButton_ = new QPushButton(QStringLiteral("Отменить"), this);
    cancelButton_->setObjectName(QStringLiteral("convergenceCancel"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("convergenceProgress"));
    progress_->setAccessibleName(QStringLiteral("Рассчитано строк ряда"));
    progress_->setFormat(QStringLiteral("%v из %m"));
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
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("convergenceTable"));
    table_->setAccessibleName(QStringLiteral("Ряд сходимости"));
    table_->setHorizontalHeaderLabels({QStringLiteral("K"), QStringLiteral("Порция, кг"), QStringLiteral("Итог"),
                                       QStringLiteral("Выбросов"), QStringLiteral("Скорость, м/с"),
                                       QStringLiteral("Масса, кг"), QStringLiteral("Непрерывная скорость, м/с"),
                                       QStringLiteral("Разность, м/с")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ConvergencePanel::createPlot() {
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("convergencePlot"));
    plot_->setAccessibleName(QStringLiteral("График разности по размеру порции"));
    plot_->setMinimumSize(360, 240);
    plot_->xAxis->setScaleType(QCPAxis::stLogarithmic);
    plot_->xAxis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    plot_->xAxis->setLabel(QStringLiteral("Порция m/2^K, кг"));
    plot_->yAxis->setLabel(QStringLiteral("Разность, м/с"));
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    gapGraph_ = plot_->addGraph();
}

void ConvergencePanel::createLayout(QLayout* controls) {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(plot_);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(status_);
    layout->addWidget(splitter, 1);
    setTabOrder(halvings_, startButton_);
    setTabOrder(startButton_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    setTabOrder(table_, plot_);
}

void ConvergencePanel::connectControls() {
    connect(startButton_, &QPushButton::clicked, this, [this] { start(halvings_->value()); });
    connect(cancelButton_, &QPushButton::clicked, this, &ConvergencePanel::cancel);
}

ConvergencePanel::~ConvergencePanel() { work_.stopAll(); }

void ConvergencePanel::setRun(StudiedRunPointer run) {
    cancel();
    run_ = std::move(run);
    table_->setRowCount(0);
    gapGraph_->data()->clear();
    plot_->replot(QCustomPlot::rpQueuedReplot);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    status_->setText(run_ ? ToQString(ConvergenceReadyStatus()) : QString());
    updateButtons();
}

void ConvergencePanel::start(int maxK) {
    if (!run_) {
        return;
    }
    cancel();
    maxK_ = std::clamp(maxK, 1, MostHalvings);
    halvings_->setValue(maxK_);
    rowsDone_ = 0;
    running_ = true;
    table_->setRowCount(maxK_ + 1);
    for (int k = 0; k <= maxK_; ++k) {
        table_->setItem(k, KColumn, new QTableWidgetItem(QString::number(k)));
        for (int column = PortionColumn; column < ColumnCount; ++column) {
            table_->setItem(k, column, new QTableWidgetItem());
        }
    }
    gapGraph_->data()->clear();
    progress_->setRange(0, maxK_ + 1);
    progress_->setValue(0);
    status_->setText(ToQString(ConvergenceRunningStatus(maxK_)));
    updateButtons();

    const auto input = run_->run.input();
    const auto target = run_->run.targetSpeed();
    work_.run(
        [this, input, target, maxK = maxK_](const BackgroundTask& task) {
            // Every CPU the process may use but one, which stays with the GUI
            // thread: with all of them busy the window would wait for the scheduler.
            const int threads = std::max(1, UsableCpuCount() - 1);
            // The rows come from the series' own threads, each posted to the
            // GUI thread as it is done; the destructor joins before `this` goes.
            return RunConvergence(input, target, maxK, threads, task.stopToken(),
                                  [this, &task](const ConvergenceRow& row) {
                                      task.post([this, row] { showRow(row); });
                                  });
        },
        [this](bool complete) { endSeries(complete); });
}

void ConvergencePanel::cancel() {
    if (!running_) {
        return;
    }
    work_.cancel();  // rows still on their way are dropped
    running_ = false;
    status_->setText(ToQString(ConvergenceCancelledStatus(rowsDone_, maxK_ + 1)));
    updateButtons();
    emit finished(false);
}

void ConvergencePanel::showRow(const ConvergenceRow& row) {
    if (row.K < 0 || row.K >= table_->rowCount()) {
        return;
    }
    const auto& state = row.Outcome.state;
    const auto set = [&](int column, const QString& text) {
        auto* item = table_->item(row.K, column);
        item->setText(text);
        item->setTextAlignment(column == OutcomeColumn ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
    };
    set(PortionColumn, ToQString(TableNumber(row.Portion)));
    set(OutcomeColumn, ToQString(OutcomeName(row.Outcome)));
    set(CountColumn, ToQString(TableNumber(state.EjectionCount)));
    set(SpeedColumn, ToQString(TableNumber(state.Speed)));
    set(MassColumn, ToQString(TableNumber(state.ShipMass)));
    // A value in the column's one notation, or why there is none.
    const auto quantity = [](const Quantity<double>& value) {
        return ToQString(value.Value ? TableNumber(*value.Value) : AbsentValue(value.Why));
    };
    set(ContinuousColumn, quantity(row.ContinuousSpeed));
    set(GapColumn, quantity(row.Gap));
    if (row.Gap.Value && row.Portion > 0.0f) {
        gapGraph_->addData(static_cast<double>(row.Portion), *row.Gap.Value);
        showGapScale();
    }
    ++rowsDone_;
    progress_->setValue(rowsDone_);
    emit rowShown(row.K);
}

void ConvergencePanel::showGapScale() {
    // While every gap is positive they halve with the portion: on a
    // logarithmic value axis too that is a straight line of slope 1. A gap
    // of the other sign needs the linear axis.
    bool allPositive = true;
    for (const auto& point : *gapGraph_->data()) {
        allPositive = allPositive && point.value > 0.0;
    }
    auto* axis = plot_->yAxis;
    if (allPositive && axis->scaleType() != QCPAxis::stLogarithmic) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    } else if (!allPositive && axis->scaleType() != QCPAxis::stLinear) {
        axis->setScaleType(QCPAxis::stLinear);
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    gapGraph_->rescaleAxes();
    plot_->xAxis->scaleRange(1.3, plot_->xAxis->range().center());
    plot_->yAxis->scaleRange(allPositive ? 1.5 : 1.1, plot_->yAxis->range().center());
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ConvergencePanel::endSeries(bool complete) {
    running_ = false;
    status_->setText(ToQString(complete ? ConvergenceDoneStatus(maxK_ + 1)
                                        : ConvergenceStoppedStatus(rowsDone_, maxK_ + 1)));
    updateButtons();
    emit finished(complete);
}

void ConvergencePanel::updateButtons() {
    startButton_->setEnabled(run_ != nullptr);
    halvings_->setEnabled(run_ != nullptr);
    cancelButton_->setEnabled(running_);
}

void ConvergencePanel::applyPalette() {
    const auto colours = palette();
    const QColor point = colours.color(QPalette::Highlight);
    ApplyAxisPalette(*plot_, colours);
    gapGraph_->setPen(QPen(point, 1.5));
    gapGraph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, point, point, 7));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ConvergencePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
}

}  // namespace zarvel
