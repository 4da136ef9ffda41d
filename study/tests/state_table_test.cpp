// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of states: its rows against RunEjections itself, its pages, and
// what the copy and the export write, byte for byte.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include "qt_support/qt_text.h"
#include "study/csv_export.h"
#include "study/state_table_model.h"
#include "study/table_panel.h"
#include "study_test_helpers.h"
#include "text/number_text.h"
#include "text/quoting.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(zarvel::CsvStyle)

namespace {

// The exact small run's three states as a header and rows, with `separator`
// and `point`; the header's captions hold a comma, quoted where it separates.
QByteArray ExactSmallRunText(char separator, char point) {
    const QByteArray quote = separator == ',' ? "\"" : "";
    QByteArray header = "n" + QByteArray(1, separator);
    for (const char* caption : {"Скорость, м/с", "Масса, кг", "Прирост скорости, м/с", "Выброшено газа, кг"}) {
        header += quote + caption + quote + separator;
    }
    header += quote + "Непрерывная скорость, м/с" + quote + "\n";
    // 1 + 8·ln(8/4) for the continuous speed at 4 kg; none at 0 kg.
    QByteArray continuous = "6.545177444479562";
    continuous.replace('.', point);
    QByteArray rows = "0;1;8;;0;1\n"
                      "1;5;4;4;4;" +
                      continuous +
                      "\n"
                      "2;13;0;8;8;\n";
    rows.replace(';', separator);
    return header + rows;
}

// Compares line by line first, for a readable difference, then byte for byte.
#define COMPARE_TEXT(actual, expected)                                      \
    do {                                                                    \
        const QByteArray actualText = (actual);                             \
        const QByteArray expectedText = (expected);                         \
        QCOMPARE(QString::fromUtf8(actualText).split(QLatin1Char('\n')),    \
                 QString::fromUtf8(expectedText).split(QLatin1Char('\n'))); \
        QCOMPARE(actualText, expectedText);                                 \
    } while (false)

// A cell shows `value` in the column's one notation: plain digits, no
// exponent below 10^15, that read back to the very same bits.
bool ShowsExactly(const QVariant& cell, float value) {
    const auto text = cell.toString();
    const auto read = TextToNumber(text.toStdString());
    return !text.contains(QLatin1Char('e')) && read && SameBits(static_cast<float>(*read), value);
}

bool ShowsCount(const QVariant& cell, std::int64_t count) {
    const auto read = TextToNumber(cell.toString().toStdString());
    return read && *read == static_cast<double>(count);
}

// Answers the long-export question with the button `choice` once it shows;
// `question` receives its text.
void AnswerLongExport(const QString& choice, QString* question) {
    QTimer::singleShot(0, [choice, question] {
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || box->objectName() != QStringLiteral("csvLongExport")) {
                continue;
            }
            *question = box->text();
            for (auto* button : box->buttons()) {
                if (button->text() == choice) {
                    button->click();
                }
            }
        }
    });
}

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

}  // namespace

class StateTableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rowsAreRunEjectionsStates();
    void styleFollowsTheLocaleUntilChosen_data();
    void styleFollowsTheLocaleUntilChosen();
    void longExportOffersTheStrideThatFits_data();
    void longExportOffersTheStrideThatFits();
    void newRunClearsTheLastRunsReport();
    void pagesCoverEveryState();
    void goToRefusesBesideTheField();
    void copiesSelectedRowsAsTabText_data();
    void copiesSelectedRowsAsTabText();
    void refusesCopyOfNothing();
    void exportsByteForByte_data();
    void exportsByteForByte();
    void exportsEveryKthAndTheLast();
    void cancelledExportLeavesNoFile();
    void exportProgressArrivesOnTheGuiThread();
    void exportFinishesFromItsOwnRun();
    void aFullDiskNamesTheReasonAndKeepsTheFile();
    void echoesTypedTextAndFileNamesAsText_data();
    void echoesTypedTextAndFileNamesAsText();
};

// The table keeps its CSV style in QSettings: never in the user's own, and a
// locale with a decimal point whatever the machine's.
void StateTableTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

// No test sees the style an earlier one chose.
void StateTableTest::init() { QSettings().remove(QStringLiteral("study")); }

void StateTableTest::rowsAreRunEjectionsStates() {
    // RunEjections with the speed after n − 1 ejections as its target stops
    // right after ejection n when the speed rises at every step: its result
    // is the state n, computed without the engine.
    const auto studied = Study(VeryLongRun);
    StateTableModel model;
    model.setRun(studied);
    auto* random = QRandomGenerator::global();
    std::vector<std::int64_t> counts{1, 2, StateTableModel::PageRows - 1, StateTableModel::PageRows,
                                     studied->run.count()};
    for (int i = 0; i < 12; ++i) {
        counts.push_back(random->bounded(qint64{1}, static_cast<qint64>(studied->run.count()) + 1));
    }
    for (const auto n : counts) {
        const auto row = model.rowAt(n);
        const auto before = model.rowAt(n - 1);
        QVERIFY(row.state.Speed > before.state.Speed);
        const auto expected = RunEjections(VeryLongRun, before.state.Speed);
        QVERIFY(!expected.fault);
        QCOMPARE(row.state.Count, expected.state.EjectionCount);
        QVERIFY(SameBits(row.state.Speed, expected.state.Speed));
        QVERIFY(SameBits(row.state.ShipMass, expected.state.ShipMass));
        QVERIFY(SameBits(row.state.GasMass, expected.state.GasMass));
        QCOMPARE(*row.gain, static_cast<double>(row.state.Speed) - static_cast<double>(before.state.Speed));
        QCOMPARE(*row.continuous, *ContinuousSpeedAt(VeryLongRun, row.state.ShipMass).Value);

        // What the table shows for it, on its page.
        model.setPage(n / StateTableModel::PageRows);
        const int tableRow = model.rowOf(n);
        QVERIFY(ShowsCount(model.data(model.index(tableRow, ColumnIndex(StateColumn::Count))), n));
        QVERIFY(ShowsExactly(model.data(model.index(tableRow, ColumnIndex(StateColumn::Speed))), expected.state.Speed));
        QVERIFY(ShowsExactly(model.data(model.index(tableRow, ColumnIndex(StateColumn::Mass))),
                             expected.state.ShipMass));
        QVERIFY(ShowsExactly(model.data(model.index(tableRow, ColumnIndex(StateColumn::Gas))), expected.state.GasMass));
    }
}

void StateTableTest::pagesCoverEveryState() {
    const auto studied = Study(Unreachable);
    const auto count = studied->run.count();
    QCOMPARE(count, 30411287);
    TablePanel panel;
    panel.setRun(studied);
    auto* model = panel.model();
    QCOMPARE(model->pageCount(), count / StateTableModel::PageRows + 1);
    QCOMPARE(model->rowCount(), StateTableModel::PageRows);
    // The last state, on the last page, as the unreachable run ended.
    QVERIFY(panel.goToState(count));
    QCOMPARE(model->page(), model->pageCount() - 1);
    QCOMPARE(model->rowCount(), count % StateTableModel::PageRows + 1);
    const auto current = panel.view()->currentIndex();
    QCOMPARE(model->countAt(current.row()), count);
    QVERIFY(ShowsExactly(model->data(model->index(current.row(), ColumnIndex(StateColumn::Speed))),
                         studied->run.outcome().state.Speed));
    QVERIFY(!panel.goToState(count + 1));
    QVERIFY(!panel.goToState(-1));
}

// A number that is no state of the run is refused under the field, in the
// same words as the status line; a new run empties the field and the refusal.
void StateTableTest::goToRefusesBesideTheField() {
    TablePanel panel;
    panel.setRun(Study(Textbook));
    panel.show();
    auto* field = panel.findChild<QLineEdit*>(QStringLiteral("tableGoTo"));
    auto* refusal = panel.findChild<QLabel*>(QStringLiteral("tableGoRefusal"));
    QVERIFY(field != nullptr && refusal != nullptr);
    QVERIFY(!refusal->isVisible());
    for (const QString& typed : {QStringLiteral("978"), QStringLiteral("1.5"), QStringLiteral("<b>7</b>")}) {
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(refusal->isVisible(), qPrintable(typed));
        QVERIFY2(refusal->text().contains(typed), qPrintable(refusal->text()));
        QCOMPARE(refusal->text(), panel.findChild<QLabel*>(QStringLiteral("tableStatus"))->text());
        QCOMPARE(refusal->textFormat(), Qt::PlainText);
        QCOMPARE(field->text(), typed);  // kept to be mended
    }
    // Mending the number takes the refusal away; a state in range is shown.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("977"));
    QVERIFY(!refusal->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!refusal->isVisible());
    QCOMPARE(panel.model()->countAt(panel.view()->currentIndex().row()), 977);

    field->setText(QStringLiteral("5000"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(refusal->isVisible());
    panel.setRun(Study(LongRun));
    QCOMPARE(field->text(), QString());
    QVERIFY(!refusal->isVisible());
}

void StateTableTest::styleFollowsTheLocaleUntilChosen_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("first");  // the style before any choice: 0 comma, 1 semicolon
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << 1;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 1;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << 0;
}

void StateTableTest::styleFollowsTheLocaleUntilChosen() {
    QFETCH(QLocale, locale);
    QFETCH(int, first);
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    {
        TablePanel panel;
        auto* style = panel.findChild<QComboBox*>(QStringLiteral("csvStyle"));
        QCOMPARE(style->currentIndex(), first);
        style->setCurrentIndex(1 - first);
    }
    // The choice outlives the panel, whatever the locale says.
    TablePanel panel;
    QCOMPARE(panel.findChild<QComboBox*>(QStringLiteral("csvStyle"))->currentIndex(), 1 - first);
}

void StateTableTest::longExportOffersTheStrideThatFits_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("exports");
    QTest::addColumn<int>("every");
    QTest::newRow("thinned") << QStringLiteral("Каждый 30-й выброс") << true << 30;
    QTest::newRow("whole") << QStringLiteral("Все строки") << true << 1;
    QTest::newRow("cancelled") << QStringLiteral("Отмена") << false << 1;
}

void StateTableTest::longExportOffersTheStrideThatFits() {
    QFETCH(QString, choice);
    QFETCH(bool, exports);
    QFETCH(int, every);
    static const auto longRun = Study(Unreachable);  // 30 411 288 states, header and rows past a sheet's lines
    TablePanel panel;
    panel.setRun(longRun);
    QString question;
    AnswerLongExport(choice, &question);
    QCOMPARE(panel.fitToSpreadsheet(), exports);
    QCOMPARE(panel.findChild<QSpinBox*>(QStringLiteral("csvEvery"))->value(), every);
    // The file's lines and size, and the most a sheet opens.
    QVERIFY2(question.contains(QStringLiteral("30\u202F411\u202F289\u00A0строк")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("\u00A0ГБ)")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("1\u202F048\u202F576")), qPrintable(question));

    // A run that fits asks nothing.
    panel.setRun(Study(LongRun));
    QVERIFY(panel.fitToSpreadsheet());
}

void StateTableTest::newRunClearsTheLastRunsReport() {
    QTemporaryDir folder;
    TablePanel panel;
    panel.setRun(Study(ExactSmallRun));
    auto* status = panel.findChild<QLabel*>(QStringLiteral("tableStatus"));
    auto* bar = panel.findChild<QProgressBar*>(QStringLiteral("csvProgress"));
    const auto hint = status->text();
    QSignalSpy finished(panel.exporter(), &CsvExport::finished);
    QVERIFY(panel.exportTo(folder.filePath(QStringLiteral("last.csv"))));
    QVERIFY(finished.wait(10000));
    QCOMPARE(bar->value(), bar->maximum());
    panel.view()->selectAll();
    QSignalSpy copied(&panel, &TablePanel::copied);
    QVERIFY(panel.copySelection());
    QVERIFY(copied.wait(10000));
    QVERIFY(status->text() != hint);

    panel.setRun(Study(Textbook));
    QCOMPARE(status->text(), hint);
    QCOMPARE(bar->value(), 0);
    // A copy of the last run still under way never reports over the new one.
    panel.setRun(Study(ExactSmallRun));
    panel.view()->selectAll();
    QVERIFY(panel.copySelection());
    panel.setRun(Study(Textbook));
    QTest::qWait(200);
    QCOMPARE(status->text(), hint);
}

void StateTableTest::copiesSelectedRowsAsTabText_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<char>("point");
    QTest::newRow("point") << 0 << '.';
    QTest::newRow("comma") << 1 << ',';
}

void StateTableTest::copiesSelectedRowsAsTabText() {
    QFETCH(int, style);
    QFETCH(char, point);
    TablePanel panel;
    panel.setRun(Study(ExactSmallRun));
    panel.findChild<QComboBox*>(QStringLiteral("csvStyle"))->setCurrentIndex(style);
    panel.view()->selectAll();
    QSignalSpy copied(&panel, &TablePanel::copied);
    // Ctrl+C in the table, as the user copies.
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    panel.view()->setFocus();
    QTest::keySequence(panel.view(), QKeySequence::Copy);
    QVERIFY(copied.wait(10000));
    COMPARE_TEXT(QApplication::clipboard()->text().toUtf8(), ExactSmallRunText('\t', point));

    // Rows apart are copied in order, under one header.
    auto* selection = panel.view()->selectionModel();
    selection->clearSelection();
    for (const int row : {2, 0}) {
        selection->select(panel.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QVERIFY(panel.copySelection());
    QVERIFY(copied.wait(10000));
    auto lines = ExactSmallRunText('\t', point).split('\n');
    COMPARE_TEXT(QApplication::clipboard()->text().toUtf8(), lines[0] + '\n' + lines[1] + '\n' + lines[3] + '\n');
}

void StateTableTest::refusesCopyOfNothing() {
    TablePanel panel;
    panel.setRun(Study(ExactSmallRun));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QVERIFY(!panel.copySelection());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("tableStatus"))->text().isEmpty());
}

void StateTableTest::exportsByteForByte_data() {
    QTest::addColumn<CsvStyle>("style");
    QTest::newRow("comma and point") << CsvComma;
    QTest::newRow("semicolon and comma") << CsvSemicolon;
}

void StateTableTest::exportsByteForByte() {
    QFETCH(CsvStyle, style);
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("states.csv"));
    CsvExport exporter;
    QSignalSpy finished(&exporter, &CsvExport::finished);
    QVERIFY(exporter.start(Study(ExactSmallRun), {fileName, style, 1}));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).value<CsvExport::Result>(), CsvExport::Result::Written);
    COMPARE_TEXT(ReadAll(fileName),
                 QByteArray(CsvByteOrderMark.data(), static_cast<qsizetype>(CsvByteOrderMark.size())) +
                     ExactSmallRunText(style.separator, style.decimalPoint));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("states.csv")});
}

void StateTableTest::exportsEveryKthAndTheLast() {
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("every.csv"));
    const auto studied = Study(LongRun);
    CsvExport exporter;
    QSignalSpy finished(&exporter, &CsvExport::finished);
    QVERIFY(exporter.start(studied, {fileName, CsvComma, 1000}));
    QVERIFY(finished.wait(10000));
    const auto lines = ReadAll(fileName).split('\n');
    QCOMPARE(lines.size(), 1 + 49 + 1 + 1);  // header, 0 … 48000, 48805, and the empty end
    QVERIFY(lines.last().isEmpty());
    QVERIFY(lines[2].startsWith("1000,"));
    QVERIFY(lines[49].startsWith("48000,"));
    // The last row with the gain of its own ejection, as the table shows it.
    StateTableModel model;
    model.setRun(studied);
    const auto last = model.rowAt(48805);
    QVERIFY(lines[50].startsWith("48805," + QByteArray::fromStdString(SingleToText(last.state.Speed)) + ","));
}

void StateTableTest::cancelledExportLeavesNoFile() {
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("cancelled.csv"));
    CsvExport exporter;
    // The export's thread emits `progressed`. A QSignalSpy would record it on
    // that thread, beside this one reading it with no lock: the shares are
    // queued to this thread and recorded here instead.
    // The receiver goes first, and with it any share still queued for the list.
    QList<int> progressed;
    QObject receiver;
    connect(
        &exporter, &CsvExport::progressed, &receiver, [&](int permille) { progressed << permille; },
        Qt::QueuedConnection);
    QSignalSpy finished(&exporter, &CsvExport::finished);
    QVERIFY(exporter.start(Study(VeryLongRun), {fileName, CsvSemicolon, 1}));
    QTRY_VERIFY_WITH_TIMEOUT(!progressed.isEmpty(), 10000);
    exporter.cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).value<CsvExport::Result>(), CsvExport::Result::Cancelled);
    QVERIFY(progressed.last() < 1000);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});

    // A file already under the name stays as it was.
    QFile existing(fileName);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("before");
    existing.close();
    finished.clear();
    QVERIFY(exporter.start(Study(VeryLongRun), {fileName, CsvComma, 1}));
    exporter.cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(ReadAll(fileName), QByteArray("before"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("cancelled.csv")});
}

void StateTableTest::exportProgressArrivesOnTheGuiThread() {
    QTemporaryDir folder;
    TablePanel panel;
    panel.setRun(Study(VeryLongRun));
    auto* bar = panel.findChild<QProgressBar*>(QStringLiteral("csvProgress"));
    QList<int> shown;
    QList<bool> onGuiThread;
    // Connected as the panel's own bar is: the export's thread emits, the GUI thread receives.
    connect(panel.exporter(), &CsvExport::progressed, bar, [&](int permille) {
        onGuiThread << (QThread::currentThread() == qApp->thread());
        shown << permille;
    });
    QSignalSpy finished(panel.exporter(), &CsvExport::finished);
    QVERIFY(panel.exportTo(folder.filePath(QStringLiteral("progress.csv"))));
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 20000);
    panel.cancelExport();
    QVERIFY(finished.wait(10000));
    QVERIFY(!shown.isEmpty());
    QVERIFY(!onGuiThread.contains(false));
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
}

void StateTableTest::exportFinishesFromItsOwnRun() {
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("own.csv"));
    TablePanel panel;
    panel.setRun(Study(ExactSmallRun));
    QSignalSpy finished(panel.exporter(), &CsvExport::finished);
    QVERIFY(panel.exportTo(fileName));
    // A new calculation arrives while the export runs.
    panel.setRun(Study(Textbook));
    QVERIFY(finished.wait(10000));
    COMPARE_TEXT(ReadAll(fileName),
                 QByteArray(CsvByteOrderMark.data(), static_cast<qsizetype>(CsvByteOrderMark.size())) +
                     ExactSmallRunText(',', '.'));
    QCOMPARE(panel.model()->rowCount(), 978);
}

// On a small file system of its own (a tmpfs of a few hundred KiB, named by
// ZARVEL_FULL_DISK_FOLDER; skipped without one): the export fails with the
// system's reason whatever room was left, stops there, leaves no temporary
// file and keeps the file it would have replaced.
void StateTableTest::aFullDiskNamesTheReasonAndKeepsTheFile() {
    const QString folder = qEnvironmentVariable("ZARVEL_FULL_DISK_FOLDER");
    if (folder.isEmpty()) {
        QSKIP("ZARVEL_FULL_DISK_FOLDER names no small file system");
    }
    const QString fileName = QDir(folder).filePath(QStringLiteral("kept.csv"));
    QFile existing(fileName);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("before");
    existing.close();
    CsvExport exporter;
    QList<int> progressed;
    QObject receiver;
    connect(
        &exporter, &CsvExport::progressed, &receiver, [&](int permille) { progressed << permille; },
        Qt::QueuedConnection);
    QSignalSpy finished(&exporter, &CsvExport::finished);
    QVERIFY(exporter.start(Study(VeryLongRun), {fileName, CsvComma, 1}));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).value<CsvExport::Result>(), CsvExport::Result::Failed);
    const QString error = finished.at(0).at(1).toString();
    QVERIFY2(error.contains(QCoreApplication::translate("QIODevice", "No space left on device")), qPrintable(error));
    QVERIFY(progressed.isEmpty() || progressed.last() < 10);
    QCOMPARE(ReadAll(fileName), QByteArray("before"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("kept.csv")});
    QVERIFY(QFile::remove(fileName));
}

void StateTableTest::echoesTypedTextAndFileNamesAsText_data() {
    QTest::addColumn<QString>("text");
    for (const QString& text : MarkupTexts + ReorderingTexts) {
        QTest::newRow(qPrintable(text.left(12))) << text;
    }
}

// Every status the table shows of what the user typed or named: the refused
// go-to text (by its quoted start), and the export's file name while it runs,
// when it is written and when it cannot be.
void StateTableTest::echoesTypedTextAndFileNamesAsText() {
    QFETCH(QString, text);
    QTemporaryDir folder;
    TablePanel panel;
    panel.setRun(Study(ExactSmallRun));
    auto* status = panel.findChild<QLabel*>(QStringLiteral("tableStatus"));
    const auto shownAsText = [status](const QString& phrase) {
        QVERIFY2(status->text().contains(phrase), qPrintable(status->text()));
        for (const QChar c : status->text()) {
            const char16_t u = c.unicode();
            QVERIFY2(u >= 0x20 && u != 0x061C && u != 0x200E && u != 0x200F && !(u >= 0x2028 && u <= 0x202E) &&
                         !(u >= 0x2066 && u <= 0x2069),
                     qPrintable(status->text()));
        }
        QVERIFY2(status->textFormat() == Qt::PlainText || !Qt::mightBeRichText(status->text()),
                 qPrintable(status->text()));
    };

    auto* goTo = panel.findChild<QLineEdit*>(QStringLiteral("tableGoTo"));
    goTo->setText(text);
    QTest::keyClick(goTo, Qt::Key_Return);
    shownAsText(ToQString(Quoted(text.toStdString())));

    const QString fileName = folder.filePath(text + QStringLiteral(".csv"));
    QSignalSpy finished(panel.exporter(), &CsvExport::finished);
    // The name whole, with what would reorder or break the line as blanks.
    const auto shownName = [](const QString& name) { return ToQString(OnOneLine(name.toStdString())); };
    QVERIFY(panel.exportTo(fileName));
    shownAsText(shownName(fileName));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).value<CsvExport::Result>(), CsvExport::Result::Written);
    shownAsText(shownName(fileName));

    const QString unwritable = folder.filePath(text + QStringLiteral("/states.csv"));
    finished.clear();
    QVERIFY(panel.exportTo(unwritable));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).value<CsvExport::Result>(), CsvExport::Result::Failed);
    shownAsText(shownName(unwritable));
}

QTEST_MAIN(StateTableTest)
#include "state_table_test.moc"
