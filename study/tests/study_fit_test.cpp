// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window on a small screen and a projector: it goes down to
// 800 × 600, its text grows and shrinks with Ctrl++ and Ctrl+− without a word
// cut, the step is remembered, and on a wide screen the columns share the room.

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <qcustomplot.h>

#include "calc/chart_views.h"
#include "qt_support/qt_text.h"
#include "study/convergence_panel.h"
#include "study/folding_row.h"
#include "study/folding_splitter.h"
#include "study/run_chart.h"
#include "study/study_zoom.h"
#include "study/table_panel.h"
#include "study_test_helpers.h"
#include "text/chart_view_words.h"
#include "text/comparison_words.h"
#include "text/messages.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

// Every label and button on show whose text is wider, or on more lines, than
// the room it was given.
QStringList CutTexts(QWidget& page) {
    QStringList cut;
    for (auto* widget : page.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&page)) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QPushButton*>(widget);
        if ((label == nullptr || label->text().isEmpty()) && button == nullptr) {
            continue;
        }
        const QString text = label != nullptr ? label->text() : button->text();
        const QFontMetrics metrics = widget->fontMetrics();
        bool fits = true;
        if (label != nullptr && label->wordWrap()) {
            // A wrapped text needs its lines' height at the label's width.
            fits = label->heightForWidth(label->width()) <= label->height();
        } else if (label != nullptr) {
            fits = metrics.horizontalAdvance(text) <= label->contentsRect().width();
        } else {
            // A button's own margins come on top of its text.
            fits = button->sizeHint().width() <= button->width() && button->sizeHint().height() <= button->height();
        }
        if (!fits) {
            cut << QStringLiteral("%1 «%2» %3×%4")
                       .arg(widget->objectName(), text)
                       .arg(widget->width())
                       .arg(widget->height());
        }
    }
    return cut;
}

// The formulas as a reader sees them; in the texts a word joiner or a
// no-break space may stand between their characters.
const QStringList Formulas{QStringLiteral("V0 + u·ln(M0/M)"), QStringLiteral("u·ln(M/(M − m))"),
                           QStringLiteral("u·m/M"), QStringLiteral("ln(M0/M)")};

QRegularExpression Joined(const QString& formula) {
    const QString joiner = QRegularExpression::escape(ToQString(WordJoiner)) + QLatin1Char('?');
    QString pattern;
    for (const QChar c : formula) {
        const QString one = c == QLatin1Char(' ') ? QStringLiteral("[ \\x{00A0}]")
                                                  : QRegularExpression::escape(QString(c));
        pattern += one + joiner;
    }
    return QRegularExpression(pattern);
}

// Each formula's place in `text`, as [start, end).
QList<std::pair<int, int>> FormulaSpans(const QString& text) {
    QList<std::pair<int, int>> spans;
    for (const auto& formula : Formulas) {
        auto matches = Joined(formula).globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            spans.append({static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedEnd())});
        }
    }
    return spans;
}

bool Inside(int position, const QList<std::pair<int, int>>& spans) {
    return std::any_of(spans.begin(), spans.end(),
                       [position](const auto& span) { return position > span.first && position < span.second; });
}

class FitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QSettings().remove(QStringLiteral("study")); }

    void goesDownTo800By600();
    void opensWithinTheScreen_data();
    void opensWithinTheScreen();
    void opensWithinTheScreenItIsOn();
    void foldsTheSidePanelWhenNarrow();
    void noTabScrollsSidewaysAt800();
    void noTextIsCutAtAnyStep_data();
    void noTextIsCutAtAnyStep();
    void keysStepTheTextAndStopAtTheEnds();
    void rememberedForTheNextWindow();
    void chartFontsFollowTheStep();
    void columnsShareAWideScreen();
    void f1AsksForTheHelp();
    void formulasNeverBreakInside_data();
    void formulasNeverBreakInside();
    void chartKeepsItsHeight_data();
    void chartKeepsItsHeight();
};

void FitTest::goesDownTo800By600() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    const auto least = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(least.width() <= 800 && least.height() <= 600,
             qPrintable(QStringLiteral("%1 × %2").arg(least.width()).arg(least.height())));
    window.resize(800, 600);
    QTRY_COMPARE(window.size(), QSize(800, 600));
}

void FitTest::opensWithinTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // A frame of 8 × 38: 4 px at the left, right and bottom, 34 above.
    QTest::newRow("800 × 600, a panel of 32 px at the top") << QRect(0, 32, 800, 568) << QRect(4, 66, 792, 530);
    QTest::newRow("1366 × 768, a panel of 28 px at the bottom") << QRect(0, 0, 1366, 740) << QRect(93, 34, 1180, 702);
    QTest::newRow("1920 × 1080 at twice the scale") << QRect(0, 0, 960, 540) << QRect(4, 34, 952, 502);
    QTest::newRow("a second screen to the right, with room")
        << QRect(1920, 0, 1920, 1050) << QRect(2290, 160, 1180, 760);
}

void FitTest::opensWithinTheScreen() {
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QSize frame(8, 38);
    const QRect fitted = StudyWindow::FittedGeometry(available, frame);
    QCOMPARE(fitted, expected);
    // With its frame the window lies within the free area.
    const QRect framed = fitted.adjusted(-4, -34, 4, 4);
    QVERIFY2(
        available.contains(framed),
        qPrintable(
            QStringLiteral("%1,%2 %3 × %4").arg(framed.x()).arg(framed.y()).arg(framed.width()).arg(framed.height())));
}

void FitTest::opensWithinTheScreenItIsOn() {
    StudyWindow window(EscapeSpeed);
    window.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QVERIFY2(available.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1 × %2 on %3 × %4")
                                                                        .arg(window.frameGeometry().width())
                                                                        .arg(window.frameGeometry().height())
                                                                        .arg(available.width())
                                                                        .arg(available.height())));
    // Shown again, it stays where the user left it.
    window.close();
    window.resize(640, 480);
    window.open();
    QTRY_COMPARE(window.size(), QSize(640, 480));
}

void FitTest::foldsTheSidePanelWhenNarrow() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* page = window.findChild<FoldingSplitter*>(QStringLiteral("chartPage"));
    QVERIFY(page != nullptr);
    window.resize(1180, 760);
    QTRY_VERIFY(!page->folded());
    window.resize(800, 600);
    QTRY_VERIFY(page->folded());
    window.resize(1180, 760);
    QTRY_VERIFY(!page->folded());
}

// At 800 × 600, where the window is as wide as the screen, every page fits
// its width: the export row goes onto two lines instead.
void FitTest::noTabScrollsSidewaysAt800() {
    StudyWindow window(EscapeSpeed);
    window.resize(792, 530);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        auto* area = qobject_cast<QScrollArea*>(tabs->currentWidget());
        QVERIFY(area != nullptr);
        QTRY_VERIFY2(area->widget()->width() <= area->viewport()->width(),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(tabs->tabText(tab))
                                    .arg(area->widget()->width())
                                    .arg(area->viewport()->width())));
        QTRY_VERIFY2(!area->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(tabs->tabText(tab))
                                    .arg(area->widget()->minimumSizeHint().width())
                                    .arg(area->viewport()->width())));
    }
    tabs->setCurrentIndex(1);
    auto* row = window.findChild<FoldingRow*>(QStringLiteral("csvExportRow"));
    QVERIFY(row != nullptr);
    QTRY_VERIFY(row->folded());
    // On a wide window it is one line.
    window.resize(1600, 900);
    QTRY_VERIFY(!row->folded());
}

void FitTest::noTextIsCutAtAnyStep_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("75 % at 800 × 600") << 75 << QSize(800, 600);
    QTest::newRow("100 % at 800 × 600") << 100 << QSize(800, 600);
    QTest::newRow("200 % at 1280 × 720") << 200 << QSize(1280, 720);
    QTest::newRow("300 % at 1280 × 720") << 300 << QSize(1280, 720);
}

void FitTest::noTextIsCutAtAnyStep() {
    QFETCH(int, percent);
    QFETCH(QSize, screen);
    StudyWindow window(EscapeSpeed);
    const double usual = window.font().pointSizeF();
    window.zoom()->setPercent(percent);
    QCOMPARE(window.zoom()->percent(), percent);
    window.resize(screen);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("programValue"))->font().pointSizeF(), usual * percent / 100.0);
    // The table's rows and its header grow with the text.
    auto* table = window.tablePanel()->view();
    QVERIFY(table->verticalHeader()->defaultSectionSize() >= table->fontMetrics().height());
    QCOMPARE(table->horizontalHeader()->font().pointSizeF(), table->font().pointSizeF());
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QTest::qWait(0);
        QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());
        const auto cut = CutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(tabs->tabText(tab) + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
        // What does not fit the screen scrolls into view: the page is no
        // smaller than it needs, inside a scroll area.
        auto* area = qobject_cast<QScrollArea*>(tabs->currentWidget());
        const QWidget* page = area != nullptr ? area->widget() : nullptr;
        if (page == nullptr) {
            QFAIL("the tab's page is not inside a scroll area");
        }
        QVERIFY(page->width() >= page->minimumSizeHint().width());
        QVERIFY(page->height() >= page->minimumSizeHint().height());
    }
}

void FitTest::keysStepTheTextAndStopAtTheEnds() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* zoom = window.zoom();
    QCOMPARE(zoom->percent(), StudyZoom::Normal);
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 110);
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), 125);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoom->percent(), StudyZoom::Normal);
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    }
    QCOMPARE(zoom->percent(), 300);
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    }
    QCOMPARE(zoom->percent(), 75);
    // Between the steps, the nearest.
    zoom->setPercent(160);
    QCOMPARE(zoom->percent(), 150);
    zoom->setPercent(1000);
    QCOMPARE(zoom->percent(), 300);
}

void FitTest::rememberedForTheNextWindow() {
    {
        StudyWindow window(EscapeSpeed);
        window.zoom()->setPercent(200);
    }
    QCOMPARE(QSettings().value(QStringLiteral("study/zoom")).toInt(), 200);
    StudyWindow window(EscapeSpeed);
    QCOMPARE(window.zoom()->percent(), 200);
    // A value written by hand past the ends comes back within them.
    QSettings().setValue(QStringLiteral("study/zoom"), 5);
    StudyWindow small(EscapeSpeed);
    QCOMPARE(small.zoom()->percent(), 75);
}

void FitTest::chartFontsFollowTheStep() {
    StudyWindow window(EscapeSpeed);
    auto* plot = window.chart()->plot();
    const double ticks = plot->xAxis->tickLabelFont().pointSizeF();
    const double label = plot->yAxis->labelFont().pointSizeF();
    window.zoom()->setPercent(200);
    QCOMPARE(plot->xAxis->tickLabelFont().pointSizeF(), ticks * 2);
    QCOMPARE(plot->yAxis->labelFont().pointSizeF(), label * 2);
    auto* series = window.convergencePanel()->plot();
    QCOMPARE(series->xAxis->tickLabelFont().pointSizeF(), ticks * 2);
    window.zoom()->reset();
    QCOMPARE(plot->xAxis->tickLabelFont().pointSizeF(), ticks);
}

void FitTest::columnsShareAWideScreen() {
    StudyWindow window(EscapeSpeed);
    window.resize(2400, 900);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    const auto shared = [](QTableView* view) {
        auto* header = view->horizontalHeader();
        int total = 0;
        int narrowest = header->sectionSize(0);
        for (int column = 0; column < header->count(); ++column) {
            total += header->sectionSize(column);
            narrowest = std::min(narrowest, header->sectionSize(column));
        }
        // The room is all taken, and not by the last column alone.
        return total == view->viewport()->width() && header->sectionSize(header->count() - 1) < 2 * narrowest + 200;
    };
    tabs->setCurrentIndex(1);
    QTRY_VERIFY(shared(window.tablePanel()->view()));
    tabs->setCurrentIndex(2);
    window.convergencePanel()->start(3);
    QTRY_VERIFY(!window.convergencePanel()->running());
    QTRY_VERIFY(shared(window.convergencePanel()->table()));
}

void FitTest::f1AsksForTheHelp() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy asked(&window, &StudyWindow::helpRequested);
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(asked.count(), 1);
}

void FitTest::formulasNeverBreakInside_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("continuous caption") << ToQString(ComparisonCaptions[ComparisonRow::ContinuousSpeed]);
    QTest::newRow("continuous curve") << ToQString(ContinuousCurveName);
    for (const auto& row : ChartViews) {
        const auto& words = ChartViewWordsOf(row.view);
        const auto text = ToQString(words.choice) + QLatin1Char(' ') + ToQString(words.keyAxis);
        if (!FormulaSpans(text).isEmpty()) {
            QTest::newRow(words.choice.data()) << text;
        }
    }
    QTest::newRow("no mass ratio") << ToQString(DescribeAbsence(Absence::MassRatioNotPositive));
    const auto run = Study(Textbook);
    QTest::newRow("gap explanation") << ToQString(ExplainGap(run->run.input(), run->run.targetSpeed(),
                                                             run->run.outcome(), run->comparison));
    const EjectionInput infinitePortion{1000.0f, 0.0f, INFINITY, 0.0f};
    QTest::newRow("infinite portion, no gas speed")
        << ToQString(DescribeFault(infinitePortion, RunEjections(infinitePortion, EscapeSpeed), EscapeSpeed));
}

void FitTest::formulasNeverBreakInside() {
    QFETCH(QString, text);
    const auto spans = FormulaSpans(text);
    QVERIFY2(!spans.isEmpty(), qPrintable(text));
    // No place a line may break, by the Unicode rules Qt wraps with…
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    while (finder.toNextBoundary() != -1) {
        QVERIFY2(!Inside(finder.position(), spans), qPrintable(text.left(finder.position()) + QStringLiteral("|")));
    }
    // …and no line that begins inside one, however narrow the label.
    QLabel label;
    for (int width = 30; width <= 400; width += 5) {
        QTextLayout layout(text, label.font());
        layout.beginLayout();
        for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QVERIFY2(!Inside(line.textStart(), spans),
                     qPrintable(QStringLiteral("%1 px: …%2|").arg(width).arg(text.left(line.textStart()).right(20))));
        }
        layout.endLayout();
    }
}

void FitTest::chartKeepsItsHeight_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("percent");
    // The free area at 1:1, and at twice the scale the logical one.
    const std::pair<const char*, QSize> screens[] = {
        {"800 × 600", QSize(800, 600)},
        {"1366 × 768", QSize(1366, 768)},
        {"1920 × 1080 at scale 2", QSize(960, 540)},
    };
    for (const auto& [name, size] : screens) {
        for (const int percent : StudyZoom::Steps) {
            QTest::addRow("%s, %d %%", name, percent) << size << percent;
        }
    }
    // Twice the scale on a small screen leaves half its room: from 200 % on
    // (a 192-px view for a 200-px plot) the steps there are more than a
    // window of this size can show, and the chart scrolls.
    for (const int percent : {75, 100, 150}) {
        QTest::addRow("1366 × 768 at scale 2, %d %%", percent) << QSize(683, 384) << percent;
    }
}

// However large the text, the chart gets the height first: the plot at least
// half the window's, the part inside its axes at least a quarter, all of it in
// view, and nothing wider than the screen.
void FitTest::chartKeepsItsHeight() {
    QFETCH(QSize, screen);
    QFETCH(int, percent);
    StudyWindow window(EscapeSpeed);
    window.zoom()->setPercent(percent);
    const QRect fitted = StudyWindow::FittedGeometry(QRect(QPoint(0, 0), screen), QSize(8, 38));
    window.setGeometry(fitted);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTRY_COMPARE(window.size(), fitted.size());
    auto* plot = window.chart()->plot();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    auto* area = qobject_cast<QScrollArea*>(tabs->currentWidget());
    QVERIFY(area != nullptr);
    // The text lives as long as the check that prints it: a pointer into a
    // temporary would be read after it was freed.
    const auto report = [&] {
        return QStringLiteral("plot %1 × %2 (axes %3), page %4 × %5 in %6 × %7, window %8 × %9")
            .arg(plot->width())
            .arg(plot->height())
            .arg(plot->axisRect()->rect().height())
            .arg(area->widget()->width())
            .arg(area->widget()->height())
            .arg(area->viewport()->width())
            .arg(area->viewport()->height())
            .arg(window.width())
            .arg(window.height())
            .toLocal8Bit();
    };
    QTRY_VERIFY2(2 * plot->height() >= window.height(), report().constData());
    plot->replot();
    QVERIFY2(4 * plot->axisRect()->rect().height() >= window.height(), report().constData());
    // In view as a whole, with no sideways scrolling.
    // (once the layout has settled: a slow build lays out later)
    const auto inView = [&] { return QRect(plot->mapTo(area->viewport(), QPoint(0, 0)), plot->size()); };
    QTRY_VERIFY2(area->viewport()->rect().contains(inView()), report().constData());
    QVERIFY2(area->widget()->width() <= area->viewport()->width(), report().constData());
    // The summary takes a quarter of the window at most, and all it needs
    // where that is enough: then it does not scroll.
    auto* summary = window.findChild<QScrollArea*>(QStringLiteral("studySummaryScroll"));
    QVERIFY(summary != nullptr);
    QVERIFY2(4 * summary->height() <= window.height(), report().constData());
    const auto* text = qobject_cast<QLabel*>(summary->widget());
    if (4 * text->heightForWidth(summary->viewport()->width()) <= window.height()) {
        QVERIFY(!summary->verticalScrollBar()->isVisible());
    }
    // Close stays on the window.
    auto* close = window.findChild<QPushButton*>(QStringLiteral("studyClose"));
    QVERIFY(window.rect().contains(QRect(close->mapTo(&window, QPoint(0, 0)), close->size())));
}

}  // namespace

QTEST_MAIN(FitTest)
#include "study_fit_test.moc"
