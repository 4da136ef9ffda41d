// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/study_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qt_support/qt_text.h"
#include "study/chart_output.h"
#include "study/convergence_panel.h"
#include "study/folding_splitter.h"
#include "study/pinned_runs_panel.h"
#include "study/run_chart.h"
#include "study/shared_columns.h"
#include "study/step_page.h"
#include "study/step_panel.h"
#include "study/study_zoom.h"
#include "study/summary_area.h"
#include "study/table_panel.h"
#include "text/comparison_words.h"
#include "text/step_words.h"
#include "text/study_summary.h"
#include "text/study_words.h"

namespace zarvel {
namespace {

QLabel* ValueLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    label->setAccessibleName(caption);
    return label;
}

// A page in a scroll area of its own: a small screen or large text scrolls
// it instead of making the window wider than the screen.
QScrollArea* Scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// A window decoration's usual room when the window has not been shown yet
// and its frame is still unknown: a title bar and thin borders.
constexpr QSize UsualFrame{8, 38};

}  // namespace

StudyWindow::StudyWindow(float targetSpeed, QWidget* parent) : QWidget(parent, Qt::Window), targetSpeed_(targetSpeed) {
    setObjectName(QStringLiteral("StudyWindow"));
    // Qt's platform windows add " — " and the application's display name to a
    // title that does not already end with it; ending with it, the title shows
    // as written on every platform, and alike where no display name is set.
    setWindowTitle(ToQString(StudyTitle));
    setAccessibleName(windowTitle());
    // The main window's close ends the program: this window must not keep it alive.
    setAttribute(Qt::WA_QuitOnClose, false);

    createLoader();
    createSummary();
    auto* chartPage = createChartPage();
    createTabs(chartPage);
    auto* closeButton = createCloseControls();
    createChartKeys();
    createLayout(closeButton);
    zoom_ = new StudyZoom(this);
    createHelpKey();

    resize(PreferredSize);
    showSummary();
    showComparison();
}

void StudyWindow::createLoader() {
    loader_ = new RunLoader(this);
    connect(loader_, &RunLoader::loaded, this, &StudyWindow::onLoaded);
}

void StudyWindow::createSummary() {
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("studySummary"));
    summary_->setWordWrap(true);
    // Selectable by the mouse only: selecting by the keyboard would give the
    // line a blinking caret whenever it has the focus. With the focus (Tab),
    // Ctrl+A and Ctrl+C still select and copy it all, and a screen reader
    // reads it as the focused line.
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setFocusPolicy(Qt::TabFocus);
    summary_->setAccessibleName(ToQString(SummaryName));
    summaryArea_ = new SummaryArea(summary_, this);
}

QWidget* StudyWindow::createChartPage() {
    chart_ = new RunChart(this);
    auto* comparisonScroll = createComparison();
    // Side by side where the chart and the panel fit; on a narrower screen,
    // or in large text, the comparison goes under the chart.
    auto* chartPage = new FoldingSplitter(this);
    chartPage->setObjectName(QStringLiteral("chartPage"));
    chartPage->addWidget(chart_);
    chartPage->addWidget(comparisonScroll);
    chartPage->setStretchFactor(0, 3);
    chartPage->setStretchFactor(1, 1);
    chartPage->setChildrenCollapsible(false);
    return chartPage;
}

QWidget* StudyWindow::createComparison() {
    comparison_ = new QWidget(this);
    comparison_->setObjectName(QStringLiteral("comparisonPanel"));
    // A caption above each value, both the panel's full width.
    auto* form = new QVBoxLayout(comparison_);
    const auto addRow = [&](const char* name, const QString& caption) {
        auto* value = ValueLabel(comparison_, name, caption);
        auto* label = new QLabel(caption + QLatin1Char(':'), comparison_);
        label->setWordWrap(true);
        label->setBuddy(value);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        form->addWidget(label);
        form->addWidget(value);
        form->addSpacing(6);
        return value;
    };
    const auto caption = [](ComparisonRow row) { return ToQString(ComparisonCaptions[row]); };
    programValue_ = addRow("programValue", caption(ComparisonRow::Program));
    exactValue_ = addRow("exactValue", caption(ComparisonRow::ExactSpeed));
    exactCountValue_ = addRow("exactCountValue", caption(ComparisonRow::ExactCount));
    continuousValue_ = addRow("continuousValue", caption(ComparisonRow::ContinuousSpeed));
    continuousTargetValue_ = addRow("continuousTargetValue", caption(ComparisonRow::ContinuousTarget));
    gapValue_ = addRow("gapValue", caption(ComparisonRow::Gap));
    errorValues_ = {addRow("shortfallEstimateValue", caption(ComparisonRow::ShortfallEstimate)),
                    addRow("shortfallMeasuredValue", caption(ComparisonRow::ShortfallMeasured)),
                    addRow("afterThrowValue", caption(ComparisonRow::AfterThrow)),
                    addRow("betweenRulesValue", caption(ComparisonRow::BetweenRules))};
    explanation_ = ValueLabel(comparison_, "gapExplanation", caption(ComparisonRow::Explanation));
    form->addWidget(explanation_);
    // The runs pinned beside this one, under the comparison they are set against.
    form->addSpacing(12);
    pinned_ = new PinnedRunsPanel(comparison_);
    auto* pinnedCaption = new QLabel(ToQString(PinnedCaption), comparison_);
    QFont bold = pinnedCaption->font();
    bold.setBold(true);
    pinnedCaption->setFont(bold);
    form->addWidget(pinnedCaption);
    form->addWidget(pinned_);
    form->addStretch(1);
    auto* comparisonScroll = new QScrollArea(this);
    comparisonScroll->setWidget(comparison_);
    comparisonScroll->setWidgetResizable(true);
    // The texts wrap to the panel's width instead of scrolling sideways.
    comparisonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    comparisonScroll->setMinimumWidth(300);
    comparisonScroll->setFocusPolicy(Qt::NoFocus);
    // A pin shows on the chart and, scrolled into view, in the table.
    connect(pinned_, &PinnedRunsPanel::pinsChanged, this, [this, comparisonScroll] {
        chart_->setPinnedRuns(pinned_->chartRuns());
        comparisonScroll->ensureWidgetVisible(pinned_, 0, 0);
    });
    return comparisonScroll;
}

void StudyWindow::createTabs(QWidget* chartPage) {
    table_ = new TablePanel(this);
    convergence_ = new ConvergencePanel(this);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("studyTabs"));
    tabs_->setAccessibleName(ToQString(TabsName));
    tabs_->addTab(Scrolled(chartPage), ToQString(ChartTab));
    tabs_->addTab(Scrolled(table_), ToQString(TableTab));
    tabs_->addTab(Scrolled(convergence_), ToQString(ConvergenceTab));
    steps_ = new StepPage(this);
    tabs_->addTab(Scrolled(steps_), ToQString(StepTab));
    // On a wide screen every column gets a share of the room.
    new SharedColumns(table_->view());
    new SharedColumns(convergence_->table());
}

QWidget* StudyWindow::createCloseControls() {
    auto* closeButton = new QPushButton(ToQString(CloseCommand), this);
    closeButton->setObjectName(QStringLiteral("studyClose"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    return closeButton;
}

void StudyWindow::createHelpKey() {
    auto* help = new QShortcut(QKeySequence(QKeySequence::HelpContents), this);
    connect(help, &QShortcut::activated, this, &StudyWindow::helpRequested);
}

void StudyWindow::createChartKeys() {
    const auto key = [this](QKeySequence::StandardKey sequence, void (ChartOutput::*act)()) {
        auto* shortcut = new QShortcut(QKeySequence(sequence), this);
        connect(shortcut, &QShortcut::activated, this, [this, act] {
            if (auto* output = shownChartOutput(); output && output->saveAction()->isEnabled()) {
                (output->*act)();
            }
        });
    };
    key(QKeySequence::Save, &ChartOutput::saveWithDialog);
    key(QKeySequence::Print, &ChartOutput::printWithDialog);
}

ChartOutput* StudyWindow::shownChartOutput() const {
    // Each tab's page sits in a scroll area of its own.
    QWidget* shown = tabs_->currentWidget();
    if (auto* scroll = qobject_cast<QScrollArea*>(shown)) {
        shown = scroll->widget();
    }
    if (shown == convergence_) {
        return convergence_->output();
    }
    if (shown == table_) {
        return nullptr;
    }
    if (shown == steps_) {
        return steps_->chart()->output();
    }
    return chart_->output();
}

void StudyWindow::createLayout(QWidget* closeButton) {
    // Close at the right of the tabs: a row of its own under them would take
    // height from the pages, most of all in large text.
    tabs_->setCornerWidget(closeButton, Qt::TopRightCorner);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryArea_);
    layout->addWidget(tabs_, 1);
    // The tabs right after the summary, then the open page, then Close.
    setTabOrder(summary_, tabs_);
}

StudyWindow::~StudyWindow() = default;

bool StudyWindow::loading() const { return loader_->loading(); }

void StudyWindow::showCalculation(const EjectionInput& input, const EjectionOutcome& outcome) {
    (void)outcome;  // the recording gives the very same outcome, with every state before it
    convergence_->cancel();
    table_->clearReport();
    pending_ = input;
    if (isVisible()) {
        startLoading();
    }
}

QRect StudyWindow::FittedGeometry(QRect available, QSize frame) {
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    const QSize size = PreferredSize.boundedTo(room);
    // The frame's top-left corner, so that the frame too is inside the area;
    // the frame's room is taken as shared by its left and right and all above.
    const QPoint corner = available.topLeft() +
                          QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
    return QRect(corner + QPoint(frame.width() / 2, frame.height() - frame.width() / 2), size);
}

void StudyWindow::fitToScreen() {
    // The screen of the window it was opened from, where there is one.
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : UsualFrame;
    const QRect fitted = FittedGeometry(screen->availableGeometry(), frame);
    resize(fitted.size());
    // A window's position is that of its frame.
    move(fitted.topLeft() - QPoint(frame.width() / 2, frame.height() - frame.width() / 2));
}

void StudyWindow::open() {
    if (!placed_) {
        placed_ = true;
        fitToScreen();
    }
    show();
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

void StudyWindow::startLoading() {
    if (!pending_) {
        return;
    }
    loader_->load(*pending_, targetSpeed_);
    loadingInput_ = *pending_;
    pending_.reset();
    showSummary();
}

void StudyWindow::onLoaded(StudiedRunPointer run) {
    run_ = std::move(run);
    // The pins stay: only their names change, against the new run.
    pinned_->setCurrentRun(run_);
    chart_->setRun(run_);
    table_->setRun(run_);
    convergence_->setRun(run_);
    steps_->setRun(run_);
    showSummary();
    showComparison();
    emit runShown();
}

void StudyWindow::showSummary() {
    if (loader_->loading()) {
        summary_->setText(ToQString(StudyRecordingSummary()));
        summaryArea_->fit();
        return;
    }
    if (!run_) {
        summary_->setText(ToQString(StudyEmptySummary()));
        summaryArea_->fit();
        return;
    }
    // On a fault, the same explanation as the main window's message, with the
    // steps up to the stop shown below it.
    const auto& run = run_->run;
    summary_->setText(ToQString(StudySummary(run.input(), run.targetSpeed(), run.outcome())));
    summaryArea_->fit();
}

void StudyWindow::showComparison() {
    // In the order of ComparisonRow.
    QList<QLabel*> values{programValue_,          exactValue_, exactCountValue_, continuousValue_,
                          continuousTargetValue_, gapValue_};
    values << errorValues_ << explanation_;
    // A value that does not apply to the run is hidden with its caption; the
    // explanation says once why.
    const auto captions = comparison_->findChildren<QLabel*>();
    const auto showRow = [&](QLabel* value, bool shown) {
        value->setVisible(shown);
        for (auto* caption : captions) {
            if (caption->buddy() == value) caption->setVisible(shown);
        }
    };
    if (!run_) {
        for (auto* value : values) {
            value->setText(QStringLiteral("—"));
            showRow(value, true);
        }
        explanation_->clear();
        return;
    }
    const auto& run = run_->run;
    const auto texts = ComparisonPanelValues(run.input(), run.targetSpeed(), run.outcome(), run_->comparison);
    for (int row = 0; row < ComparisonRowCount; ++row) {
        const QString text = ToQString(texts[static_cast<std::size_t>(row)]);
        values[row]->setText(text);
        showRow(values[row], !text.isEmpty());
    }
}

void StudyWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startLoading();
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    // Closing stops the window's work; what it showed stays for the next time.
    convergence_->cancel();
    table_->cancelExport();
    steps_->panel()->pause();
    if (loader_->loading()) {
        // The calculation is recorded again when the window opens.
        loader_->cancel();
        pending_ = loadingInput_;
    }
    QWidget::closeEvent(event);
}

}  // namespace zarvel
