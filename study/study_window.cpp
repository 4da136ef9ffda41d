// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/study_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "runtime/messages.h"
#include "runtime/number_text.h"
#include "study/convergence_panel.h"
#include "study/run_chart.h"
#include "study/table_panel.h"

namespace zarvel {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QString Absent(Absence why) { return QStringLiteral("нет: %1").arg(FromUtf8(DescribeAbsence(why))); }

QString SpeedText(const Quantity<double>& speed) {
    return speed.Value ? QStringLiteral("%1 м/с").arg(FromUtf8(MessageNumber(*speed.Value, 9))) : Absent(speed.Why);
}

QLabel* ValueLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    label->setAccessibleName(caption);
    return label;
}

}  // namespace

StudyWindow::StudyWindow(float targetSpeed, QWidget* parent) : QWidget(parent, Qt::Window), targetSpeed_(targetSpeed) {
    setObjectName(QStringLiteral("StudyWindow"));
    setWindowTitle(QStringLiteral("Zarvel — исследование расчёта"));
    setAccessibleName(windowTitle());
    // The main window's close ends the program: this window must not keep it alive.
    setAttribute(Qt::WA_QuitOnClose, false);

    loader_ = new RunLoader(this);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("studySummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary_->setFocusPolicy(Qt::TabFocus);
    summary_->setAccessibleName(QStringLiteral("Расчёт"));

    chart_ = new RunChart(this);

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
    programValue_ = addRow("programValue", QStringLiteral("Программа (одинарная точность)"));
    exactValue_ = addRow("exactValue", QStringLiteral("Те же выбросы в точной арифметике"));
    exactCountValue_ = addRow("exactCountValue", QStringLiteral("Выбросов до цели в точной арифметике"));
    continuousValue_ = addRow("continuousValue", QStringLiteral("Непрерывная формула V0 + u·ln(M0/M) при той же массе"));
    continuousTargetValue_ = addRow("continuousTargetValue", QStringLiteral("Непрерывный корабль проходит цель"));
    gapValue_ = addRow("gapValue", QStringLiteral("Разность: непрерывная − программа"));
    explanation_ = ValueLabel(comparison_, "gapExplanation", QStringLiteral("Что значит разность"));
    form->addWidget(explanation_);
    form->addStretch(1);
    auto* comparisonScroll = new QScrollArea(this);
    comparisonScroll->setWidget(comparison_);
    comparisonScroll->setWidgetResizable(true);
    // The texts wrap to the panel's width instead of scrolling sideways.
    comparisonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    comparisonScroll->setMinimumWidth(300);
    comparisonScroll->setFocusPolicy(Qt::NoFocus);

    auto* chartPage = new QSplitter(Qt::Horizontal, this);
    chartPage->addWidget(chart_);
    chartPage->addWidget(comparisonScroll);
    chartPage->setStretchFactor(0, 3);
    chartPage->setStretchFactor(1, 1);
    chartPage->setChildrenCollapsible(false);

    table_ = new TablePanel(this);
    convergence_ = new ConvergencePanel(this);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("studyTabs"));
    tabs_->setAccessibleName(QStringLiteral("Разделы исследования"));
    tabs_->addTab(chartPage, QStringLiteral("&График и формула"));
    tabs_->addTab(table_, QStringLiteral("&Таблица выбросов"));
    tabs_->addTab(convergence_, QStringLiteral("&Сходимость"));

    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("studyClose"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    // The tabs right after the summary, then the open page, then Close.
    setTabOrder(summary_, tabs_);

    connect(loader_, &RunLoader::loaded, this, &StudyWindow::onLoaded);

    resize(1180, 760);
    showSummary();
    showComparison();
}

StudyWindow::~StudyWindow() = default;

bool StudyWindow::loading() const { return loader_->loading(); }

void StudyWindow::showCalculation(const EjectionInput& input, const EjectionOutcome& outcome) {
    (void)outcome;  // the recording gives the very same outcome, with every state before it
    convergence_->cancel();
    pending_ = input;
    if (isVisible()) {
        startLoading();
    }
}

void StudyWindow::open() {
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
    chart_->setRun(run_);
    table_->setRun(run_);
    convergence_->setRun(run_);
    showSummary();
    showComparison();
    emit runShown();
}

void StudyWindow::showSummary() {
    if (loader_->loading()) {
        summary_->setText(QStringLiteral("Расчёт записывается…"));
        return;
    }
    if (!run_) {
        summary_->setText(QStringLiteral("Расчёта ещё нет. Введите M0, V0, m и u в главном окне и нажмите "
                                         "«Выполнить  рассчет»: здесь появятся скорость после каждого выброса "
                                         "рядом с формулой Циолковского, таблица всех выбросов и сходимость "
                                         "при уменьшении порции."));
        return;
    }
    const auto& run = run_->run;
    const auto& input = run.input();
    const auto& outcome = run.outcome();
    const auto inputText = QStringLiteral("M0 = %1 кг, V0 = %2 м/с, m = %3 кг, u = %4 м/с, цель %5 м/с.")
                               .arg(FromUtf8(MessageNumber(input.ShipMass)), FromUtf8(MessageNumber(input.StartSpeed)),
                                    FromUtf8(MessageNumber(input.PortionMass)), FromUtf8(MessageNumber(input.GasSpeed)),
                                    FromUtf8(MessageNumber(run.targetSpeed())));
    if (outcome.fault) {
        // The same explanation as the main window's message, with the steps
        // up to the stop shown below it.
        summary_->setText(inputText + QLatin1Char('\n') +
                          FromUtf8(DescribeFault(input, outcome, run.targetSpeed())));
        return;
    }
    const auto& state = outcome.state;
    summary_->setText(inputText + QLatin1Char('\n') +
                      QStringLiteral("Цель пройдена после %1 выбросов: скорость %2 м/с, масса %3 кг.")
                          .arg(FromUtf8(GroupedCount(state.EjectionCount)), FromUtf8(MessageNumber(state.Speed)),
                               FromUtf8(MessageNumber(state.ShipMass))));
}

void StudyWindow::showComparison() {
    const QList<QLabel*> values{programValue_,          exactValue_, exactCountValue_, continuousValue_,
                                continuousTargetValue_, gapValue_,   explanation_};
    if (!run_) {
        for (auto* value : values) {
            value->setText(QStringLiteral("—"));
        }
        explanation_->clear();
        return;
    }
    const auto& run = run_->run;
    const auto& state = run.outcome().state;
    const auto& comparison = run_->comparison;
    programValue_->setText(QStringLiteral("%1 м/с после %2 выбросов")
                               .arg(FromUtf8(MessageNumber(state.Speed)), FromUtf8(GroupedCount(state.EjectionCount))));
    exactValue_->setText(SpeedText(comparison.ExactSpeed));
    exactCountValue_->setText(comparison.ExactCount.Value ? FromUtf8(GroupedCount(*comparison.ExactCount.Value))
                                                          : Absent(comparison.ExactCount.Why));
    continuousValue_->setText(SpeedText(comparison.ContinuousSpeed));
    if (comparison.ContinuousTargetMass.Value) {
        continuousTargetValue_->setText(
            QStringLiteral("при массе %1 кг, это %2 порций")
                .arg(FromUtf8(MessageNumber(*comparison.ContinuousTargetMass.Value, 7)),
                     comparison.ContinuousPortions.Value
                         ? FromUtf8(MessageNumber(*comparison.ContinuousPortions.Value, 7))
                         : Absent(comparison.ContinuousPortions.Why)));
    } else {
        continuousTargetValue_->setText(Absent(comparison.ContinuousTargetMass.Why));
    }
    if (comparison.Gap.Value) {
        gapValue_->setText(QStringLiteral("%1 м/с (%2)")
                               .arg(FromUtf8(MessageNumber(*comparison.Gap.Value, 6)),
                                    comparison.GapPercent.Value
                                        ? QStringLiteral("%1 % прироста скорости")
                                              .arg(FromUtf8(MessageNumber(*comparison.GapPercent.Value, 4)))
                                        : Absent(comparison.GapPercent.Why)));
    } else {
        gapValue_->setText(Absent(comparison.Gap.Why));
    }
    explanation_->setText(FromUtf8(ExplainGap(run.input(), run.targetSpeed(), run.outcome(), comparison)));
}

void StudyWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startLoading();
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    // Closing stops the window's work; what it showed stays for the next time.
    convergence_->cancel();
    table_->cancelExport();
    if (loader_->loading()) {
        // The calculation is recorded again when the window opens.
        loader_->cancel();
        pending_ = loadingInput_;
    }
    QWidget::closeEvent(event);
}

}  // namespace zarvel
