// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/convergence_panel.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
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
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "calc/cpu_count.h"
#include "runtime/chart_title_block.h"
#include "runtime/comparison_words.h"
#include "runtime/messages.h"
#include "runtime/number_text.h"
#include "runtime/outcome_words.h"
#include "runtime/qt_text.h"
#include "runtime/table_number.h"
#include "runtime/study_summary.h"
#include "runtime/tab_table.h"
#include "study/chart_output.h"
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
    createOutput();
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
    auto* copy = new QAction(QStringLiteral("Копировать строки"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &ConvergencePanel::copySelectedRows);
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

void ConvergencePanel::createOutput() {
    output_ = new ChartOutput(
        plot_,
        [this]() -> std::optional<ChartTitleBlock> {
            if (!run_ || gapGraph_->data()->isEmpty()) {
                return std::nullopt;
            }
            const auto& run = run_->run;
            return ChartTitleBlockOf(run.input(), run.targetSpeed(), run.outcome(), ConvergenceChartCaption);
        },
        QStringLiteral("zarvel-сходимость"), this);
    saveButton_ = new QPushButton(output_->saveAction()->text(), this);
    saveButton_->setObjectName(QStringLiteral("convergenceSave"));
    printButton_ = new QPushButton(output_->printAction()->text(), this);
    printButton_->setObjectName(QStringLiteral("convergencePrint"));
    connect(saveButton_, &QPushButton::clicked, output_, &ChartOutput::saveWithDialog);
    connect(printButton_, &QPushButton::clicked, output_, &ChartOutput::printWithDialog);
    // Enabled with their actions, that is once the series has a row.
    const auto followActions = [this] {
        saveButton_->setEnabled(output_->saveAction()->isEnabled());
        printButton_->setEnabled(output_->printAction()->isEnabled());
    };
    for (auto* action : {output_->saveAction(), output_->printAction()}) {
        connect(action, &QAction::changed, this, followActions);
    }
    followActions();
}

void ConvergencePanel::createLayout(QLayout* controls) {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(plot_);
    splitter->setChildrenCollapsible(false);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(saveButton_);
    statusRow->addWidget(printButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(statusRow);
    layout->addWidget(splitter, 1);
    setTabOrder(halvings_, startButton_);
    setTabOrder(startButton_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    setTabOrder(table_, saveButton_);
    setTabOrder(saveButton_, printButton_);
    setTabOrder(printButton_, plot_);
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
    output_->update();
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
    output_->update();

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
    output_->update();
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

bool ConvergencePanel::copySelectedRows() {
    auto rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return false;
    }
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::vector<std::string>> texts;
    texts.reserve(static_cast<std::size_t>(rows.size()) + 1);
    auto& header = texts.emplace_back();
    for (int column = 0; column < table_->columnCount(); ++column) {
        header.push_back(table_->horizontalHeaderItem(column)->text().toStdString());
    }
    for (const auto& index : rows) {
        auto& row = texts.emplace_back();
        for (int column = 0; column < table_->columnCount(); ++column) {
            const auto* item = table_->item(index.row(), column);
            row.push_back(item ? item->text().toStdString() : std::string());
        }
    }
    QGuiApplication::clipboard()->setText(ToQString(TabSeparatedTable(texts)));
    return true;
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
