// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a study chart offers to take it off the screen: «Сохранить график…»
// (PDF or PNG by the name's ending), «Печать…» through the system's print
// dialog and «Предварительный просмотр…», as actions for buttons, the plot's
// context menu and the window's Ctrl+S and Ctrl+P. Each page carries the
// title block its owner gives for the run on show.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "text/chart_title_block.h"

class QAction;
class QCustomPlot;
class QPrinter;
class QWidget;

namespace zarvel {

class ChartOutput : public QObject {
    Q_OBJECT

public:
    // The title block of what `plot` shows; nothing while it shows no run.
    using TitleSource = std::function<std::optional<ChartTitleBlock>()>;

    // `plot` gets the context menu; `fileStem` names the file offered ("zarvel-chart").
    ChartOutput(QCustomPlot* plot, TitleSource title, QString fileStem, QWidget* parent);

    QAction* saveAction() const { return save_; }
    QAction* printAction() const { return print_; }
    QAction* previewAction() const { return preview_; }

    // Enables the actions while there is a run to put on the page.
    void update();

    // Without a dialog: false when there is no run or nothing was written.
    bool save(const QString& fileName);
    bool print(QPrinter& printer);

    // With the dialogs; a failure is reported in a message box.
    void saveWithDialog();
    void printWithDialog();
    void previewAndPrint();

private:
    QWidget* parentWidget() const;
    // A printer set up for the page: A4 landscape unless the user chooses otherwise.
    void setUpPrinter(QPrinter& printer) const;

    QCustomPlot* plot_;
    TitleSource title_;
    QString fileStem_;
    QAction* save_;
    QAction* print_;
    QAction* preview_;
};

}  // namespace zarvel
