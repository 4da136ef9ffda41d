// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/chart_output.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <qcustomplot.h>

#include "qt_support/error_report.h"
#include "qt_support/qt_text.h"
#include "study/chart_page.h"
#include "text/chart_output_words.h"
#include "text/quoting.h"
#include "text/study_words.h"

namespace zarvel {

// Puts saving, printing and previewing one plot behind three actions, which the plot's context
// menu shares with whoever takes them through the accessors. Each route asks the title source
// afresh, and an empty answer ends it before a dialog opens or a page is drawn. The dialog methods
// only settle a file name or a printer; SaveChart and PrintChart do the drawing. Whether the
// actions are enabled is worked out only in update(), so the owner has to call it when a run
// appears or goes. The plot is borrowed, not owned.
ChartOutput::ChartOutput(QCustomPlot* plot, TitleSource title, QString fileStem, QWidget* parent)
    : QObject(parent), plot_(plot), title_(std::move(title)), fileStem_(std::move(fileStem)) {
    save_ = new QAction(ToQString(SaveChartCommand), this);
    print_ = new QAction(ToQString(PrintCommand), this);
    preview_ = new QAction(ToQString(PreviewCommand), this);
    // The keys are the window's, which sends them to the chart on show; here
    // they are only named in the menu.
    save_->setShortcut(QKeySequence::Save);
    print_->setShortcut(QKeySequence::Print);
    for (auto* action : {save_, print_, preview_}) {
        // With this context a key acts only while a widget holding the action has focus, so it
        // does not clash with a window-wide shortcut on the same key, which Qt would report as
        // ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(save_, &QAction::triggered, this, &ChartOutput::saveWithDialog);
    connect(print_, &QAction::triggered, this, &ChartOutput::printWithDialog);
    connect(preview_, &QAction::triggered, this, &ChartOutput::previewAndPrint);

    // Without this policy Qt does not emit customContextMenuRequested.
    plot_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(plot_);
        menu.addAction(save_);
        menu.addSeparator();
        menu.addAction(print_);
        menu.addAction(preview_);
        menu.exec(plot_->mapToGlobal(at));
    });
    // Calls the title source at once, so it must be ready to answer during construction.
    update();
}

// The cast holds because the constructor accepts only a QWidget as parent; moving this object
// under a plain QObject would break it.
QWidget* ChartOutput::parentWidget() const { return static_cast<QWidget*>(parent()); }

void ChartOutput::update() {
    const bool available = title_().has_value();
    for (auto* action : {save_, print_, preview_}) {
        action->setEnabled(available);
    }
}

// One false covers no run, an unknown ending and a failed write; saveWithDialog() calls SaveChart
// itself to tell the last two apart.
bool ChartOutput::save(const QString& fileName) {
    const auto title = title_();
    return title && SaveChart(*plot_, *title, fileName) == ChartSaveResult::Saved;
}

bool ChartOutput::print(QPrinter& printer) {
    const auto title = title_();
    return title && PrintChart(*plot_, *title, printer);
}

void ChartOutput::saveWithDialog() {
    const auto title = title_();
    if (!title) {
        return;
    }
    const QString pdf = ToQString(PdfFilter);
    const QString png = ToQString(PngFilter);
    // Goes in as the preselected type and comes back as the one the user chose.
    QString filter = pdf;
    auto fileName = QFileDialog::getSaveFileName(parentWidget(), ToQString(SaveChartTitle),
                                                 fileStem_ + QStringLiteral(".pdf"), pdf + QStringLiteral(";;") + png,
                                                 &filter);
    if (fileName.isEmpty()) {
        return;
    }
    // A name typed without an ending takes the chosen type's; any other
    // ending decides the type, and one of neither type is refused.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        // With PNG chosen, "run" becomes "run.png", while "run.v2" already has the ending "v2",
        // stays as typed and is refused below.
        fileName += filter == png ? QStringLiteral(".png") : QStringLiteral(".pdf");
    }
    switch (SaveChart(*plot_, *title, fileName)) {
    case ChartSaveResult::Saved:
        return;
    case ChartSaveResult::UnknownEnding:
        // A report in plain text: the name is the user's, "<h2>" and all.
        ShowErrorReport(parentWidget(), ToQString(ChartUnknownEndingMessage(OnOneLine(fileName.toStdString()))));
        return;
    case ChartSaveResult::NotWritten:
        ShowErrorReport(parentWidget(), ToQString(ChartNotWrittenMessage(OnOneLine(fileName.toStdString()))));
        return;
    }
}

// Runs before the dialogs open, so these are starting values that the user can still change there.
void ChartOutput::setUpPrinter(QPrinter& printer) const {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(fileStem_);
}

void ChartOutput::printWithDialog() {
    if (!title_()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, parentWidget());
    dialog.setWindowTitle(ToQString(PrintTitle));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (!print(printer)) {
        ShowErrorReport(parentWidget(),
                        ToQString(ChartNotPrintedMessage(OnOneLine(printer.printerName().toStdString()))));
    }
}

void ChartOutput::previewAndPrint() {
    if (!title_()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    // The dialog's own «Печать» opens the system's print dialog for the same printer.
    QPrintPreviewDialog dialog(&printer, parentWidget());
    dialog.setWindowTitle(ToQString(PreviewTitle));
    // Connected before exec(), since the preview gets its pages only from this signal. It comes
    // again when the page settings change, and the chart is then laid out anew for the printer's
    // current size.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { print(*target); });
    dialog.exec();
}

}  // namespace zarvel
