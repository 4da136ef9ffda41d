// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/study_zoom.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <qcustomplot.h>

namespace zarvel {
namespace {

const QString ZoomKey = QStringLiteral("study/zoom");

int NearestStep(int percent) {
    return *std::min_element(StudyZoom::Steps.begin(), StudyZoom::Steps.end(),
                             [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

QFont Scaled(QFont font, double factor) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    }
    return font;
}

// A chart keeps a font of its own in every axis, legend and text item, copied
// from the widget when each was made: each is scaled by the step's change, so
// that a bold or larger label stays so.
void ScalePlotFonts(QCustomPlot* plot, double factor) {
    for (auto* rect : plot->axisRects()) {
        for (auto* axis : rect->axes()) {
            axis->setLabelFont(Scaled(axis->labelFont(), factor));
            axis->setSelectedLabelFont(Scaled(axis->selectedLabelFont(), factor));
            axis->setTickLabelFont(Scaled(axis->tickLabelFont(), factor));
            axis->setSelectedTickLabelFont(Scaled(axis->selectedTickLabelFont(), factor));
        }
    }
    if (plot->legend != nullptr) {
        plot->legend->setFont(Scaled(plot->legend->font(), factor));
        plot->legend->setSelectedFont(Scaled(plot->legend->selectedFont(), factor));
    }
    for (int i = 0; i < plot->itemCount(); ++i) {
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i))) {
            text->setFont(Scaled(text->font(), factor));
            text->setSelectedFont(Scaled(text->selectedFont(), factor));
        }
    }
    plot->replot(QCustomPlot::rpQueuedReplot);
}

// The rows keep the height the table had when it was made (nothing measures
// them), which a larger font would overflow: as tall as the new font needs,
// with the room the state table gives its rows.
void FitRowHeights(QTableView* view) {
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 6);
}

}  // namespace

StudyZoom::StudyZoom(QWidget* window) : QObject(window), window_(window), baseFont_(window->font()) {
    const auto addKeys = [this](const QList<QKeySequence>& keys, auto slot) {
        for (const auto& key : keys) {
            auto* shortcut = new QShortcut(key, window_);
            connect(shortcut, &QShortcut::activated, this, slot);
        }
    };
    // Ctrl+= too: on most keyboards + is the shifted =.
    addKeys({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, &StudyZoom::zoomIn);
    addKeys({QKeySequence(QKeySequence::ZoomOut)}, &StudyZoom::zoomOut);
    addKeys({QKeySequence(Qt::CTRL | Qt::Key_0)}, &StudyZoom::reset);
    // At 100 % the window keeps the font it inherits, and follows the desktop's.
    const int remembered = NearestStep(QSettings().value(ZoomKey, Normal).toInt());
    if (remembered != Normal) {
        apply(remembered);
    }
}

void StudyZoom::setPercent(int percent) {
    const int step = NearestStep(percent);
    QSettings().setValue(ZoomKey, step);
    if (step != percent_) {
        apply(step);
        emit changed(step);
    }
}

void StudyZoom::zoomIn() {
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent_);
    setPercent(next == Steps.end() ? Steps.back() : *next);
}

void StudyZoom::zoomOut() {
    const auto next = std::lower_bound(Steps.begin(), Steps.end(), percent_);
    setPercent(next == Steps.begin() ? Steps.front() : *(next - 1));
}

void StudyZoom::apply(int percent) {
    const double factor = static_cast<double>(percent) / percent_;
    percent_ = percent;
    // The empty font at 100 %: the window inherits the desktop's again.
    window_->setFont(percent == Normal ? QFont() : Scaled(baseFont_, percent / 100.0));
    // A widget with a font of its kind (a table's header on many desktops)
    // does not inherit the window's: it is scaled from its own.
    for (auto* widget : window_->findChildren<QWidget*>()) {
        const QFont own = QApplication::font(widget);
        if (own != QApplication::font()) {
            widget->setFont(percent == Normal ? QFont() : Scaled(own, percent / 100.0));
        }
    }
    for (auto* plot : window_->findChildren<QCustomPlot*>()) {
        ScalePlotFonts(plot, factor);
    }
    for (auto* view : window_->findChildren<QTableView*>()) {
        // A table's headers keep the font they were made with: they take the table's.
        for (auto* header : {view->horizontalHeader(), view->verticalHeader()}) {
            header->setFont(percent == Normal ? QFont() : view->font());
        }
        FitRowHeights(view);
    }
}

}  // namespace zarvel
