// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/table_panel.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "qt_support/qt_text.h"
#include "study/csv_style_choice.h"
#include "study/folding_row.h"
#include "text/csv_export_plan.h"
#include "text/number_text.h"
#include "text/study_words.h"
#include "text/table_number.h"
#include "text/table_words.h"

namespace zarvel {
namespace {

// The combo box lists the comma style first and the semicolon style second.
int StyleIndex(CsvStyle style) { return style.separator == CsvSemicolon.separator ? 1 : 0; }

}  // namespace

// The order matters. The view needs the model, the layout needs every control the create steps
// leave in the fields, and the signals are connected only when all are made, so that filling the
// controls sets nothing off. The last call puts the page box and the buttons into the state for no
// run.
TablePanel::TablePanel(QWidget* parent) : QWidget(parent) {
    model_ = new StateTableModel(this);
    export_ = new CsvExport(this);
    createView();
    createCopyAction();
    auto* navigation = createNavigation();
    auto* exporting = createExportControls();
    createStatus();
    createLayout(navigation, exporting);
    connectControls();
    updatePageControls();
}

void TablePanel::createView() {
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("stateTable"));
    view_->setAccessibleName(ToQString(StateTableName));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setAlternatingRowColors(true);
    // Nothing may measure the rows: one fixed height for all, no resizing to
    // contents, so that a page opens without reading its states.
    auto* rows = view_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // StudyZoom uses the same sum, font height plus 6 pixels, when it fits the rows to a new text
    // size. Change both together, or the rows jump at the first zoom.
    rows->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    rows->setVisible(false);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setStretchLastSection(true);
    // The model comes before the widths: the header has no sections to size until the model gives
    // it columns, and the loop below reads its captions.
    view_->setModel(model_);
    const QFontMetrics metrics(view_->font());
    // Room for a double's shortest digits, grouped, and for a long run's counts.
    const int numberWidth = metrics.horizontalAdvance(ToQString(TableNumber(-11316.812654321234))) + 16;
    // The count is a whole number, so it gets a width of its own, measured from an eleven-digit
    // count with its grouping.
    view_->setColumnWidth(ColumnIndex(StateColumn::Count),
                          metrics.horizontalAdvance(ToQString(TableNumber(std::int64_t{30'411'287'000}))) + 16);
    // This covers the columns from Speed to the last, so a column added after Speed in StateColumn
    // gets its width here too.
    for (int column = ColumnIndex(StateColumn::Speed); column < StateColumnCount; ++column) {
        const auto caption = model_->headerData(column, Qt::Horizontal).toString();
        // The wider of number and caption wins. With a number width of 150 pixels, a caption of
        // 140 gives 164, while one of 100 leaves the column at 150.
        view_->setColumnWidth(column, std::max(numberWidth, metrics.horizontalAdvance(caption) + 24));
    }
}

void TablePanel::createCopyAction() {
    auto* copy = new QAction(ToQString(CopyRowsCommand), view_);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the table or a child of it has the focus, so Ctrl+C in the
    // go-to field still copies the text typed there.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // One action serves twice: on the view its shortcut is live, and the policy set below shows
    // the view's actions as its context menu.
    view_->addAction(copy);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &TablePanel::copySelection);
}

// Makes the row of page and go-to controls. The layout returned has no parent yet; createLayout
// hands it to the panel's own layout. The refusal label is made here but is not in the row, as
// createLayout puts it on a line below.
QLayout* TablePanel::createNavigation() {
    auto* pageCaption = new QLabel(ToQString(PageCaption), this);
    page_ = new QSpinBox(this);
    page_->setObjectName(QStringLiteral("tablePage"));
    page_->setAccessibleName(ToQString(PageName));
    pageCaption->setBuddy(page_);
    pageTotal_ = new QLabel(this);
    auto* goCaption = new QLabel(ToQString(GoToCaption), this);
    goTo_ = new QLineEdit(this);
    goTo_->setObjectName(QStringLiteral("tableGoTo"));
    goTo_->setAccessibleName(ToQString(GoToName));
    goCaption->setBuddy(goTo_);
    goButton_ = new QPushButton(ToQString(GoToCommand), this);
    goButton_->setObjectName(QStringLiteral("tableGoButton"));
    // A refused number is explained right under the field, where the eyes are.
    goRefusal_ = new QLabel(this);
    goRefusal_->setObjectName(QStringLiteral("tableGoRefusal"));
    goRefusal_->setTextFormat(Qt::PlainText);
    goRefusal_->setWordWrap(true);
    goRefusal_->setVisible(false);
    // Typing takes the refusal away, since it spoke of the old text. textEdited comes only from
    // the user's edits, not from clear() or setText().
    connect(goTo_, &QLineEdit::textEdited, goRefusal_, [this] { showGoRefusal({}); });

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(pageCaption);
    navigation->addWidget(page_);
    navigation->addWidget(pageTotal_);
    navigation->addSpacing(16);
    navigation->addWidget(goCaption);
    navigation->addWidget(goTo_);
    navigation->addWidget(goButton_);
    navigation->addStretch(1);
    return navigation;
}

QLayout* TablePanel::createExportControls() {
    auto* styleCaption = new QLabel(ToQString(CsvStyleCaption), this);
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("csvStyle"));
    style_->setAccessibleName(ToQString(CsvStyleName));
    style_->addItem(ToQString(CommaStyleChoice));
    style_->addItem(ToQString(SemicolonStyleChoice));
    style_->setToolTip(ToQString(CsvStyleHint));
    // Set before connectControls wires the box, so that showing the remembered style does not
    // store it again.
    style_->setCurrentIndex(StyleIndex(RememberedCsvStyle()));
    styleCaption->setBuddy(style_);
    auto* everyCaption = new QLabel(ToQString(EveryCaption), this);
    every_ = new QSpinBox(this);
    every_->setObjectName(QStringLiteral("csvEvery"));
    every_->setAccessibleName(ToQString(EveryName));
    // The step is at least 1, which keeps every state. The upper end still fits the int a spin box
    // holds.
    every_->setRange(1, 1'000'000'000);
    everyCaption->setBuddy(every_);
    exportButton_ = new QPushButton(ToQString(ExportCommand), this);
    exportButton_->setObjectName(QStringLiteral("csvExport"));
    cancelButton_ = new QPushButton(ToQString(CancelExportCommand), this);
    cancelButton_->setObjectName(QStringLiteral("csvCancel"));
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("csvProgress"));
    progress_->setAccessibleName(ToQString(ExportProgressName));
    // CsvExport's progress goes straight into setValue, and a QProgressBar ignores a value outside
    // its range, so the reported values must lie within 0 to 1000.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    // What to export, then the export itself: on two lines where one is too narrow.
    auto* choices = new QHBoxLayout;
    choices->addWidget(styleCaption);
    choices->addWidget(style_);
    choices->addWidget(everyCaption);
    choices->addWidget(every_);
    auto* exporting = new QHBoxLayout;
    exporting->addWidget(exportButton_);
    exporting->addWidget(cancelButton_);
    exporting->addWidget(progress_, 1);
    auto* row = new FoldingRow(choices, exporting, this);
    row->setObjectName(QStringLiteral("csvExportRow"));
    // The folding row is a widget. This layout only wraps it, so that createLayout can add it in
    // the same way as the navigation.
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    return layout;
}

void TablePanel::createStatus() {
    status_ = new QLabel(ToQString(CopyHint(MostCopiedRows)), this);
    status_->setObjectName(QStringLiteral("tableStatus"));
    status_->setWordWrap(true);
    // The status echoes typed text and file names: a "<h2>" in them is text,
    // not a heading.
    status_->setTextFormat(Qt::PlainText);
}

void TablePanel::createLayout(QLayout* navigation, QLayout* exporting) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigation);
    layout->addWidget(goRefusal_);
    // The table alone has a stretch, so it takes the height the other rows leave.
    layout->addWidget(view_, 1);
    layout->addLayout(exporting);
    layout->addWidget(status_);
    // Each call puts its second widget right after its first, so the pairs must stay chained in
    // this order. A new control needs its place in the chain.
    setTabOrder(page_, goTo_);
    setTabOrder(goTo_, goButton_);
    setTabOrder(goButton_, view_);
    setTabOrder(view_, style_);
    setTabOrder(style_, every_);
    setTabOrder(every_, exportButton_);
    setTabOrder(exportButton_, cancelButton_);
}

void TablePanel::connectControls() {
    // The box counts pages from 1 and the model from 0: page 3 in the box is page 2 in the model.
    connect(page_, &QSpinBox::valueChanged, this, [this](int page) { model_->setPage(page - 1); });
    connect(model_, &StateTableModel::pageChanged, this, &TablePanel::updatePageControls);
    connect(goButton_, &QPushButton::clicked, this, &TablePanel::goToTypedState);
    connect(goTo_, &QLineEdit::returnPressed, this, &TablePanel::goToTypedState);
    // Index 1 is the semicolon style here, in StyleIndex and in chosenStyle. All three depend on
    // the order in which createExportControls adds the items.
    connect(style_, &QComboBox::currentIndexChanged, this,
            [](int index) { RememberCsvStyle(index == 1 ? CsvSemicolon : CsvComma); });
    connect(exportButton_, &QPushButton::clicked, this, &TablePanel::exportWithDialog);
    connect(cancelButton_, &QPushButton::clicked, this, &TablePanel::cancelExport);
    connect(export_, &CsvExport::progressed, progress_, &QProgressBar::setValue);
    connect(export_, &CsvExport::finished, this, &TablePanel::onExportFinished);
}

void TablePanel::setRun(StudiedRunPointer run) {
    // The model takes the run first, because updatePageControls below reads the page count and the
    // run from it.
    model_->setRun(std::move(run));
    // A number typed for the last run means nothing for this one.
    goTo_->clear();
    showGoRefusal({});
    clearReport();
    updatePageControls();
}

void TablePanel::clearReport() {
    // Nothing of the last run stays: a copy of it under way never reaches the
    // clipboard or the status, and its count and a full bar go. An export
    // still writing the last run's file keeps reporting on it.
    copyWork_.cancel();
    if (!export_->running()) {
        progress_->setValue(0);
        status_->setText(ToQString(CopyHint(MostCopiedRows)));
    }
}

// Brings the page box, the total and the buttons in line with the model. It changes nothing in the
// model, so it may be called after any change of run, page or export.
void TablePanel::updatePageControls() {
    const auto pages = model_->pageCount();
    // Without the blocker a change of range could turn the page. If the box stood at 10 and the
    // new run has 3 pages, setRange would clamp it to 3, and valueChanged would send the model to
    // page 2.
    const QSignalBlocker blocker(page_);
    // With no pages the range is 1 to 1 rather than an empty one, and the box is disabled below.
    page_->setRange(1, static_cast<int>(std::max<std::int64_t>(pages, 1)));
    page_->setValue(static_cast<int>(model_->page() + 1));
    page_->setEnabled(pages > 1);
    const bool hasRun = model_->run() != nullptr;
    pageTotal_->setText(hasRun ? ToQString(PageTotal(pages, StateTableModel::PageRows)) : QString());
    goTo_->setEnabled(hasRun);
    goButton_->setEnabled(hasRun);
    // onExportFinished gets the button back through this line, so running() must already be false
    // when finished arrives.
    exportButton_->setEnabled(hasRun && !export_->running());
}

// States are numbered from 0 to the run's count, both included. A number outside that, or no run,
// returns false and leaves page and selection as they were.
bool TablePanel::goToState(std::int64_t count) {
    const auto& run = model_->run();
    if (!run || count < 0 || count > run->run.count()) {
        return false;
    }
    // The page is turned first, because the row asked for next is a row of the page on show. With
    // 100 000 rows to a page, state 250 000 is on the model's page 2, which the box shows as 3.
    model_->setPage(count / StateTableModel::PageRows);
    const auto index = model_->index(model_->rowOf(count), 0);
    view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The whole row replaces the earlier selection, so a copy right after the jump takes just this
    // state.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// Serves both the button and the Return key. The text must be a number, whole, and a state of this
// run: 12.5 is refused because its floor is 12.
void TablePanel::goToTypedState() {
    const auto& run = model_->run();
    if (!run) {
        return;
    }
    const auto text = goTo_->text();
    const auto number = TextToNumber(text.toStdString());
    const auto last = run->run.count();
    if (!number || *number != std::floor(*number) || !goToState(static_cast<std::int64_t>(*number))) {
        status_->setText(ToQString(StateNumberRefusal(text.toStdString(), last)));
        showGoRefusal(status_->text());
        // The focus goes back to the field for a correction; after a successful jump it goes to
        // the table, where the arrow keys and Ctrl+C act on the state found.
        goTo_->setFocus();
        return;
    }
    showGoRefusal({});
    view_->setFocus();
}

// An empty text hides the label, so that it takes no line of the layout.
void TablePanel::showGoRefusal(const QString& refusal) {
    goRefusal_->setText(refusal);
    goRefusal_->setVisible(!refusal.isEmpty());
}

CsvStyle TablePanel::chosenStyle() const { return style_->currentIndex() == 1 ? CsvSemicolon : CsvComma; }

// Checks the selection here, then leaves the writing of the text to copyWork_. True means that the
// copy has started, not that it is on the clipboard: copied() tells that.
bool TablePanel::copySelection() {
    const auto& run = model_->run();
    if (!run) {
        return false;
    }
    // The selection's ranges, not its rows: a page of 100 000 selected rows
    // is one range, and listing its rows one by one would take longer than
    // writing them.
    std::vector<StateRange> ranges;
    std::int64_t rows = 0;
    for (const auto& range : view_->selectionModel()->selection()) {
        // Table rows become state numbers. Both ends of a range belong to it.
        ranges.push_back({model_->countAt(range.top()), model_->countAt(range.bottom())});
    }
    // The merging below compares a range only with the last one kept, which is enough only when
    // they come in order of their first state.
    std::sort(ranges.begin(), ranges.end(), [](const StateRange& a, const StateRange& b) { return a.first < b.first; });
    std::vector<StateRange> merged;
    for (const auto& range : ranges) {
        // Ranges that overlap or touch become one, so that no state is copied or counted twice.
        // 10–20, 15–30 and 31–40 become 10–40, which is 31 rows; added up separately they would
        // make 37.
        if (!merged.empty() && range.first <= merged.back().last + 1) {
            // The larger end is kept, because a range may lie inside the one before: 15–20 after
            // 10–40 must leave the end at 40.
            merged.back().last = std::max(merged.back().last, range.last);
        } else {
            merged.push_back(range);
        }
    }
    for (const auto& range : merged) {
        rows += range.last - range.first + 1;
    }
    if (rows == 0) {
        status_->setText(ToQString(NothingToCopy));
        return false;
    }
    // The limit is checked on the merged count, before any text is written.
    if (rows > MostCopiedRows) {
        status_->setText(ToQString(TooLongSelection(rows, MostCopiedRows)));
        return false;
    }
    // Read now and passed by value, so that a change of style during the copy does not reach it.
    const char point = chosenStyle().decimalPoint;
    status_->setText(ToQString(CopyingStatus(rows)));
    // A newer copy replaces this one: only the newest reaches the clipboard.
    copyWork_.run([run, merged = std::move(merged),
                   point](const BackgroundTask&) { return ToQString(StateRowsAsTabText(run->run, merged, point)); },
                  [this, rows](const QString& text) {
                      // The clipboard and the label belong to the GUI thread, so they are touched
                      // here and not in the function that writes the text.
                      QGuiApplication::clipboard()->setText(text);
                      status_->setText(ToQString(CopiedStatus(rows)));
                      emit copied();
                  });
    return true;
}

// Starts an export without asking anything. If CsvExport does not start, the controls and the name
// stay as they were, so that an export under way still reports under its own file name.
bool TablePanel::exportTo(const QString& fileName) {
    CsvExportRequest request{fileName, chosenStyle(), every_->value()};
    if (!export_->start(model_->run(), request)) {
        return false;
    }
    // Kept because the finished signal carries no file name, and onExportFinished needs it for its
    // message.
    exportName_ = fileName;
    progress_->setValue(0);
    cancelButton_->setEnabled(true);
    exportButton_->setEnabled(false);
    status_->setText(ToQString(ExportingStatus(fileName.toStdString())));
    return true;
}

// Returns whether the export should go on. It asks only when the file would have more lines than
// SpreadsheetMostLines, and then offers a larger step, the whole file or no export.
bool TablePanel::fitToSpreadsheet() {
    const auto& run = model_->run();
    if (!run) {
        return false;
    }
    const auto last = run->run.count();
    const std::int64_t every = every_->value();
    const auto lines = CsvExportLines(last, every);
    if (lines <= SpreadsheetMostLines) {
        return true;
    }
    const auto fitting = FittingEvery(last);
    const auto style = chosenStyle();
    // The byte order mark is added to both estimates, so that the two sizes in the question are of
    // whole files.
    constexpr auto mark = static_cast<std::int64_t>(CsvByteOrderMark.size());
    const auto question = LongExportQuestion(lines, EstimateCsvBytes(run->run, every, style) + mark, fitting,
                                             CsvExportLines(last, fitting),
                                             EstimateCsvBytes(run->run, fitting, style) + mark);
    QMessageBox box(QMessageBox::Question, ToQString(ExportTitle), ToQString(question), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("csvLongExport"));
    auto* thinned = box.addButton(ToQString(ThinnedExportChoice(fitting)), QMessageBox::AcceptRole);
    auto* whole = box.addButton(ToQString(WholeExportChoice), QMessageBox::ActionRole);
    box.addButton(ToQString(DeclineCommand), QMessageBox::RejectRole);
    box.setDefaultButton(thinned);
    box.exec();
    if (box.clickedButton() == thinned) {
        // The choice is passed on through the box: exportTo reads the step from there.
        every_->setValue(static_cast<int>(fitting));
        return true;
    }
    // The whole file keeps the step as it was. Declining, or closing the box with Escape, gives
    // false.
    return box.clickedButton() == whole;
}

// The question about length comes before the file dialog, so that nobody picks a name for an
// export they then decline. An empty name means that the dialog was cancelled.
void TablePanel::exportWithDialog() {
    if (!fitToSpreadsheet()) {
        return;
    }
    const auto fileName = QFileDialog::getSaveFileName(this, ToQString(ExportTitle), QStringLiteral("zarvel.csv"),
                                                       ToQString(ExportFileFilter));
    if (!fileName.isEmpty()) {
        exportTo(fileName);
    }
}

// Only asks for the stop. The controls change when the export reports its end to onExportFinished.
void TablePanel::cancelExport() { export_->cancel(); }

// Each end of an export comes through here: the buttons are reset first, whatever the result, and
// then the bar and the status tell which it was.
void TablePanel::onExportFinished(CsvExport::Result result, const QString& error) {
    cancelButton_->setEnabled(false);
    updatePageControls();
    switch (result) {
    case CsvExport::Result::Written:
        // Filled by hand, so that a written file shows a full bar whatever the last reported
        // progress was.
        progress_->setValue(progress_->maximum());
        status_->setText(ToQString(ExportWrittenStatus(exportName_.toStdString())));
        break;
    case CsvExport::Result::Cancelled:
        progress_->setValue(0);
        status_->setText(ToQString(ExportCancelledStatus(exportName_.toStdString())));
        break;
    case CsvExport::Result::Failed:
        progress_->setValue(0);
        status_->setText(error);
        break;
    }
}

}  // namespace zarvel
