// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every state of the run in a table, a page at a time, with a way to go to any
// state, a copy of the selected rows for spreadsheets and an export to CSV.
#pragma once

#include <QWidget>

#include <cstdint>

#include "study/csv_export.h"
#include "study/state_table_model.h"
#include "text/front_end_rules.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace zarvel {

class TablePanel : public QWidget {
    Q_OBJECT

public:
    // The most rows a copy takes; beyond that the export serves better.
    static constexpr std::int64_t MostCopiedRows = zarvel::MostCopiedRows;

    explicit TablePanel(QWidget* parent = nullptr);

    // A new run; clears the last run's report, as clearReport() does.
    void setRun(StudiedRunPointer run);
    // A new calculation is on its way: the last copy's or export's report
    // and a full progress bar go, and a copy under way is dropped.
    void clearReport();

    // Shows state n (its page, scrolled to and selected); false when out of range.
    bool goToState(std::int64_t count);
    // Puts the selected rows on the clipboard as tab-separated text, made on
    // a thread of its own (`copied` follows); false (and a word why) when
    // nothing is selected or the selection is too long.
    bool copySelection();
    // Exports the whole run to `fileName` with the chosen style and step.
    bool exportTo(const QString& fileName);
    void cancelExport();
    // Before an export longer than a spreadsheet opens, says so with the
    // file's size and offers every K-th state with the K that fits (which it
    // then sets); false when the user would rather not export.
    bool fitToSpreadsheet();

    CsvStyle chosenStyle() const;
    StateTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    CsvExport* exporter() const { return export_; }

signals:
    // The copy's text is on the clipboard.
    void copied();

private:
    // The set-up, step by step; each row of controls comes with its layout.
    void createView();
    void createCopyAction();
    QLayout* createNavigation();
    QLayout* createExportControls();
    void createStatus();
    void createLayout(QLayout* navigation, QLayout* exporting);
    void connectControls();

    void goToTypedState();
    // The refusal of a typed number under the field; none hides it.
    void showGoRefusal(const QString& refusal);
    void exportWithDialog();
    void onExportFinished(CsvExport::Result result, const QString& error);
    void updatePageControls();

    StateTableModel* model_;
    QTableView* view_;
    QSpinBox* page_;
    QLabel* pageTotal_;
    QLineEdit* goTo_;
    QLabel* goRefusal_;
    QPushButton* goButton_;
    QComboBox* style_;
    QSpinBox* every_;
    QPushButton* exportButton_;
    QPushButton* cancelButton_;
    QProgressBar* progress_;
    QLabel* status_;
    CsvExport* export_;
    QString exportName_;
    BackgroundWork copyWork_{this};  // last: its thread stops before the rest goes
};

}  // namespace zarvel
