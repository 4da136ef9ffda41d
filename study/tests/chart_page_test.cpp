// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart as a page to hand out: its title block and print colours under a
// light and a dark screen theme, the PDF's one vector A4 landscape page, a
// print without a dialog, every graph the plot holds on the page, the final
// mark drawn whole at the edge, Ctrl+S and Ctrl+P for the tab on show, and the
// convergence table's copy of its rows.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMessageBox>
#include <QPalette>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <qcustomplot.h>

#include <optional>

#include "qt_support/qt_text.h"
#include "study/chart_output.h"
#include "study/chart_page.h"
#include "study/convergence_panel.h"
#include "study/print_look.h"
#include "study/run_chart.h"
#include "study/study_zoom.h"
#include "study/table_panel.h"
#include "study_test_helpers.h"
#include "text/chart_note_words.h"
#include "text/chart_title_block.h"
#include "text/chart_view_words.h"
#include "text/convergence_page_words.h"
#include "text/quoting.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(zarvel::EjectionInput)

namespace {

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::LinkVisited, QColor(0xc0, 0x80, 0xff));
    return dark;
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 96; }

// Brings the tab that holds `page` to the front; each page sits in a scroll area of its own.
void ShowTabOf(StudyWindow& window, QWidget* page) {
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(page)) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
    QFAIL("no tab holds the page");
}

int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            dark += IsDark(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return dark;
}

int PixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
        }
    }
    return count;
}

// The page as the PNG export draws it, at the layout's own scale.
QImage PageImage(QCustomPlot& plot, const ChartTitleBlock& title) {
    QImage image(1123, 794, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::black);  // the page must paint its own paper
    QCPPainter painter(&image);
    PaintChartPage(plot, painter, QRectF(image.rect()), title);
    painter.end();
    return image;
}

// The row of the grey rule between the title block and the chart: the first
// whose middle half is grey throughout.
int RuleRow(const QImage& page) {
    for (int y = 0; y < page.height(); ++y) {
        bool grey = true;
        for (int x = page.width() / 4; x < page.width() * 3 / 4 && grey; ++x) {
            grey = (page.pixel(x, y) & 0xffffff) == 0x808080u;
        }
        if (grey) {
            return y;
        }
    }
    return -1;
}

QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF as Qt writes them: "/Type /Page" without the "s" of "/Pages".
int PdfPages(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        pages += pdf.mid(at + 11, 1) != "s" ? 1 : 0;
    }
    return pages;
}

// The window on screen at the size the chart's pictures are checked at,
// showing the run of `input`.
bool ShowOnScreen(StudyWindow& window, const EjectionInput& input) {
    window.resize(1180, 760);
    window.show();
    return QTest::qWaitForWindowExposed(&window) && ShowAndWait(window, input);
}

// The page's width and height in points from its /MediaBox.
QSizeF PdfPageSize(const QByteArray& pdf) {
    const auto at = pdf.indexOf("/MediaBox [");
    if (at < 0) {
        return {};
    }
    const auto end = pdf.indexOf(']', at);
    const auto numbers = pdf.mid(at + 11, end - at - 11).simplified().split(' ');
    if (numbers.size() != 4) {
        return {};
    }
    return {numbers[2].toDouble() - numbers[0].toDouble(), numbers[3].toDouble() - numbers[1].toDouble()};
}

}  // namespace

class ChartPageTest : public QObject {
    Q_OBJECT

private slots:
    void titleBlockInInkOnWhite_data();
    void titleBlockInInkOnWhite();
    void printColoursKeepSeriesApartInGrey();
    void pageIsTheSameUnderEveryTheme();
    void pdfIsOneVectorA4LandscapePage();
    void printsWithoutADialog();
    void previewShowsTheLandscapePage();
    void drawsEveryGraphThePlotHolds();
    void finalMarkIsWholeAtTheEdge();
    void finalLabelKeepsClear_data();
    void finalLabelKeepsClear();
    void legendsCoverNoData_data();
    void legendsCoverNoData();
    void unchangingMassIsOneVerticalSegment();
    void ruleBandLiesAroundTheContinuousCurve();
    void keysGoToTheChartOnShow();
    void convergenceChartSavesWithItsTitle();
    void convergencePageFollowsTheSeries();
    void convergenceCopiesSelectedRowsWithHeader();
    void saveErrorShowsTheNameAsText_data();
    void saveErrorShowsTheNameAsText();
};

void ChartPageTest::titleBlockInInkOnWhite_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

void ChartPageTest::titleBlockInInkOnWhite() {
    QFETCH(bool, dark);
    StudyWindow window(EscapeSpeed);
    if (dark) {
        window.setPalette(DarkPalette());
    }
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* chart = window.chart();
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    auto* plot = chart->plot();
    const QImage screenBefore = plot->grab().toImage();

    const auto title = chart->titleBlock();
    QVERIFY(title);
    QCOMPARE(title->heading, ProgramHeading(EscapeSpeed));
    QCOMPARE(title->shows, std::string("На графике: скорость по номеру выброса."));
    const QImage page = PageImage(*plot, *title);
    // White paper at the corners and between the title block and the chart.
    for (const QPoint corner : {QPoint(2, 2), QPoint(page.width() - 3, 2), QPoint(2, page.height() - 3),
                                QPoint(page.width() - 3, page.height() - 3)}) {
        QCOMPARE(page.pixel(corner) & 0xffffff, 0xffffffu);
    }
    // Dark ink in the title block's lines at the top, none in its margin.
    QVERIFY(DarkPixels(page, QRect(24, 24, 700, 90)) > 500);
    QCOMPARE(DarkPixels(page, QRect(0, 0, page.width(), 20)), 0);
    // The plot's background is the paper, under a dark theme too.
    QCOMPARE(page.pixel(page.width() / 2, page.height() - 30) & 0xffffff, 0xffffffu);

    // The screen keeps its theme.
    QTRY_COMPARE(plot->grab().toImage(), screenBefore);
    QCOMPARE(plot->grab().toImage().pixel(3, 3), screenBefore.pixel(3, 3));
}

void ChartPageTest::printColoursKeepSeriesApartInGrey() {
    QCustomPlot plot;
    PrintLook look(plot);
    const QList<QColor> screen{QColor(0x30, 0x8c, 0xc6), QColor(0xff, 0xd7, 0x00), QColor(0xe0, 0x30, 0x30),
                               QColor(0x30, 0xc0, 0x50), QColor(0x90, 0x50, 0xd0)};
    QList<QColor> printed;
    for (const auto& colour : screen) {
        printed << look.printColour(colour);
    }
    for (int i = 0; i < printed.size(); ++i) {
        // The hue stays, the grey is dark enough for white paper.
        QVERIFY(std::abs(printed[i].toHsl().hslHueF() - screen[i].toHsl().hslHueF()) < 0.02);
        QVERIFY2(GreyOf(printed[i]) < 0.75, qPrintable(printed[i].name()));
        for (int j = 0; j < i; ++j) {
            QVERIFY2(std::abs(GreyOf(printed[i]) - GreyOf(printed[j])) > 0.05,
                     qPrintable(printed[i].name() + QLatin1Char(' ') + printed[j].name()));
        }
    }
    // The same colour again is printed alike; a grey of any theme is ink.
    QCOMPARE(look.printColour(screen[0]), printed[0]);
    QCOMPARE(look.printColour(QColor(0xee, 0xee, 0xee)).rgb(), PrintInk);
    QCOMPARE(look.printColour(QColor(0x20, 0x20, 0x20)).rgb(), PrintInk);
}

// The same run, pinned run and series give the same pages under a light and
// a dark screen theme: pixel for pixel.
void ChartPageTest::pageIsTheSameUnderEveryTheme() {
    QImage chartPages[2];
    QImage seriesPages[2];
    QColor printedPin[2];
    for (const bool dark : {false, true}) {
        StudyWindow window(EscapeSpeed);
        if (dark) {
            window.setPalette(DarkPalette());
        }
        window.resize(1180, 760);
        window.show();
        QVERIFY(ShowAndWait(window, Textbook));
        auto* chart = window.chart();
        chart->setPinnedRuns({PinnedChartRun{Study(EjectionInput{1000.0f, 0.0f, 10.0f, 3000.0f}), 1}});
        QTRY_VERIFY(!chart->pinnedGraphs().first()->data()->isEmpty());
        QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
        chartPages[dark] = PageImage(*chart->plot(), *chart->titleBlock());
        {
            const PrintLook look(*chart->plot());
            printedPin[dark] = chart->pinnedGraphs().first()->pen().color();
        }

        auto* series = window.convergencePanel();
        QSignalSpy finished(series, &ConvergencePanel::finished);
        series->start(3);
        QVERIFY(finished.wait(30000));
        seriesPages[dark] = PageImage(*series->plot(), ChartTitleBlock{"серия", {}, {}, {}});
    }
    // Not a blank page either: the pinned run is there, in its printed colour.
    QCOMPARE(printedPin[0], printedPin[1]);
    QVERIFY(PixelsOf(chartPages[0], printedPin[0].rgb()) > 100);
    QVERIFY(chartPages[0] == chartPages[1]);
    QVERIFY(seriesPages[0] == seriesPages[1]);
}

void ChartPageTest::pdfIsOneVectorA4LandscapePage() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTRY_VERIFY(!window.chart()->shownData().program.keys.isEmpty());
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("Chart.PDF"));
    QVERIFY(window.chart()->output()->save(fileName));
    const QByteArray pdf = ReadAll(fileName);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPages(pdf), 1);
    // A4 landscape: 297 × 210 mm in points.
    const QSizeF size = PdfPageSize(pdf);
    QVERIFY2(std::abs(size.width() - 841.89) < 1.0 && std::abs(size.height() - 595.28) < 1.0,
             qPrintable(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())));
    // Paths and text: no picture of the page, and fonts for the words.
    QVERIFY(!pdf.contains("/Subtype /Image"));
    QVERIFY(pdf.contains("/Font"));
    // Far smaller than a picture of an A4 page would be.
    QVERIFY(pdf.size() < qsizetype{400} * 1024);
}

void ChartPageTest::printsWithoutADialog() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTRY_VERIFY(!window.chart()->shownData().program.keys.isEmpty());
    QTemporaryDir folder;
    const auto fileName = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    // The printer's page size, not A4: a letter page in portrait.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(window.chart()->output()->print(printer));
    const QByteArray pdf = ReadAll(fileName);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPages(pdf), 1);
    const QSizeF size = PdfPageSize(pdf);
    QVERIFY2(std::abs(size.width() - 612.0) < 1.0 && std::abs(size.height() - 792.0) < 1.0,
             qPrintable(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())));
    QVERIFY(!pdf.contains("/Subtype /Image"));
}

void ChartPageTest::previewShowsTheLandscapePage() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTRY_VERIFY(!window.chart()->shownData().program.keys.isEmpty());
    int pages = -1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool seen = false;
    // The preview is modal: looked at and closed from the event loop it runs.
    QTimer::singleShot(0, this, [&] {
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget)) {
                auto* preview = dialog->findChild<QPrintPreviewWidget*>();
                pages = preview->pageCount();
                orientation = preview->orientation();
                seen = true;
                dialog->reject();
            }
        }
    });
    window.chart()->output()->previewAndPrint();
    QVERIFY(seen);
    QCOMPARE(pages, 1);
    QCOMPARE(orientation, QPageLayout::Landscape);
}

// A graph the chart's owner adds, as a pinned run is, is on the page in its
// print colour, and keeps its screen colour afterwards.
void ChartPageTest::drawsEveryGraphThePlotHolds() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTRY_VERIFY(!window.chart()->shownData().program.keys.isEmpty());
    auto* plot = window.chart()->plot();
    auto* pinned = plot->addGraph();
    const QColor red(0xe0, 0x20, 0x20);
    pinned->setPen(QPen(red, 6));
    pinned->setName(QStringLiteral("m = 2 кг"));
    pinned->setData({0.0, 977.0}, {6000.0, 6000.0});
    QColor printed;
    {
        const PrintLook look(*plot);
        printed = pinned->pen().color();
    }
    QCOMPARE(pinned->pen().color(), red);
    QVERIFY(printed != red);
    const QImage page = PageImage(*plot, *window.chart()->titleBlock());
    QVERIFY(PixelsOf(page, printed.rgb()) > 500);
    QCOMPARE(PixelsOf(page, red.rgb()), 0);
    QCOMPARE(pinned->pen().color(), red);
}

void ChartPageTest::finalMarkIsWholeAtTheEdge() {
    StudyWindow window(EscapeSpeed);
    QVERIFY(ShowOnScreen(window, Textbook));
    auto* chart = window.chart();
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    auto* plot = chart->plot();
    QTRY_VERIFY(plot->graph(2)->visible());
    plot->replot();
    const QImage image = plot->grab().toImage();
    const auto mark = plot->graph(2)->data()->at(0);
    const int x = static_cast<int>(std::lround(plot->xAxis->coordToPixel(mark->key)));
    const int y = static_cast<int>(std::lround(plot->yAxis->coordToPixel(mark->value)));
    QVERIFY(std::abs(x - plot->axisRect()->right()) <= 1);
    const QColor colour = plot->graph(2)->scatterStyle().brush().color();
    const qreal ratio = image.devicePixelRatio();
    // Three pixels beyond the axis rect's right edge the disc is still drawn.
    const QColor beyond = image.pixelColor(static_cast<int>((x + 3) * ratio), static_cast<int>(y * ratio));
    QVERIFY2(std::abs(beyond.red() - colour.red()) + std::abs(beyond.green() - colour.green()) +
                     std::abs(beyond.blue() - colour.blue()) <
                 40,
             qPrintable(beyond.name() + QLatin1Char(' ') + colour.name()));
    // Zoomed away from the end, the mark is not drawn over the margin.
    plot->xAxis->setRange(100.0, 200.0);
    QVERIFY(!plot->graph(2)->visible());
}

void ChartPageTest::finalLabelKeepsClear_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("percent");
    // Few ejections: the final label and the target's share a height.
    QTest::newRow("1000/0/3/3000 at 1180 × 760")
        << EjectionInput{1000.0f, 0.0f, 3.0f, 3000.0f} << QSize(1180, 760) << 100;
    QTest::newRow("1000/0/3/3000 at 800 × 600")
        << EjectionInput{1000.0f, 0.0f, 3.0f, 3000.0f} << QSize(800, 600) << 100;
    // A curve that ends level, at the height of its last state.
    QTest::newRow("unreachable, level at the end") << Unreachable << QSize(1180, 760) << 100;
    // A short plot, its final state at the top.
    QTest::newRow("textbook at 300 %") << Textbook << QSize(800, 600) << 300;
}

namespace {

// The label's rectangle, in the plot's pixels as laid out now.
QRectF ItemRect(const QCPItemText& item) {
    return QRectF(item.topLeft->pixelPosition(), item.bottomRight->pixelPosition());
}

// What keeps the final label clear, at the layout it is drawn in: inside the
// axis rect, apart from the target's label, off the program's last tenth.
QString LabelClashes(const RunChart& chart) {
    const QCustomPlot& plot = *chart.plot();
    if (!chart.finalLabel()->visible()) {
        return QStringLiteral("no final label");
    }
    const QRectF label = ItemRect(*chart.finalLabel());
    QStringList clashes;
    if (!QRectF(plot.axisRect()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(label)) {
        clashes << QStringLiteral("leaves the plot");
    }
    if (chart.targetLabel()->visible() && label.intersects(ItemRect(*chart.targetLabel()))) {
        clashes << QStringLiteral("covers the target's label");
    }
    // The curve as straight pieces between its points, looked at every pixel.
    const auto* graph = plot.graph(0);
    const auto last = graph->data()->at(graph->dataCount() - 1)->key;
    const double from = last - plot.xAxis->range().size() / 10.0;
    std::optional<QPointF> before;
    for (auto it = graph->data()->findBegin(from); it != graph->data()->constEnd(); ++it) {
        const QPointF at(plot.xAxis->coordToPixel(it->key), plot.yAxis->coordToPixel(it->value));
        const QPointF start = before.value_or(at);
        const int steps = std::max(1, static_cast<int>(QLineF(start, at).length()));
        for (int step = 0; step <= steps; ++step) {
            if (label.contains(start + (at - start) * step / steps)) {
                clashes << QStringLiteral("covers the curve at %1").arg(it->key);
                return clashes.join(QStringLiteral(", "));
            }
        }
        before = at;
    }
    return clashes.join(QStringLiteral(", "));
}

// The points of every graph in view, and the lines between them looked at
// every pixel, that lie under the legend.
QString LegendClashes(const QCustomPlot& plot) {
    const QRectF legend = plot.legend->outerRect();
    const QRectF area = plot.axisRect()->rect();
    // Its entries are inside its frame, wherever the frame went.
    for (int i = 0; i < plot.legend->elementCount(); ++i) {
        if (const auto* entry = plot.legend->elementAt(i); entry && !legend.contains(entry->outerRect())) {
            return QStringLiteral("entry %1 outside the legend's frame").arg(i);
        }
    }
    for (int i = 0; i < plot.graphCount(); ++i) {
        const auto* graph = plot.graph(i);
        if (!graph->visible()) {
            continue;
        }
        std::optional<QPointF> before;
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
            const QPointF at(plot.xAxis->coordToPixel(it->key), plot.yAxis->coordToPixel(it->value));
            const QPointF start = graph->lineStyle() == QCPGraph::lsNone ? at : before.value_or(at);
            const int steps = std::max(1, static_cast<int>(QLineF(start, at).length()));
            for (int step = 0; step <= steps; ++step) {
                const QPointF point = start + (at - start) * step / steps;
                if (area.contains(point) && legend.contains(point)) {
                    return QStringLiteral("%1 at %2").arg(graph->name()).arg(it->key);
                }
            }
            before = at;
        }
    }
    return {};
}

}  // namespace

// On a small screen, with pinned runs and with a whole series.
void ChartPageTest::legendsCoverNoData_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<EjectionInput>("shown");
    QTest::addColumn<EjectionInput>("pinned");
    // The pinned runs as the documentation's picture has them, and the other way round.
    QTest::newRow("800 × 600") << QSize(800, 600) << Textbook << EjectionInput{1000.0f, 0.0f, 1.0f, 2000.0f};
    QTest::newRow("1180 × 760") << QSize(1180, 760) << EjectionInput{1000.0f, 0.0f, 1.0f, 2000.0f} << Textbook;
    // A speed that falls from the top left: the legend leaves the bottom right.
    QTest::newRow("falling speed, no pins")
        << QSize(1180, 760) << EjectionInput{1000.0f, 0.0f, 1.0f, -3000.0f} << EjectionInput{};
}

void ChartPageTest::legendsCoverNoData() {
    QFETCH(QSize, size);
    QFETCH(EjectionInput, shown);
    QFETCH(EjectionInput, pinned);
    StudyWindow window(EscapeSpeed);
    auto* chart = window.chart();
    // At every layout, as it is drawn: a legend moved to another corner
    // takes its entries along at once.
    QString strayEntry;
    connect(chart->plot(), &QCustomPlot::afterLayout, chart, [&] {
        const QRectF frame = chart->plot()->legend->outerRect();
        for (int i = 0; i < chart->plot()->legend->elementCount(); ++i) {
            const auto* entry = chart->plot()->legend->elementAt(i);
            if (entry && !frame.contains(entry->outerRect()) && strayEntry.isEmpty()) {
                strayEntry = QStringLiteral("entry %1 outside the legend's frame").arg(i);
            }
        }
    });
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(ShowAndWait(window, shown));
    if (pinned.ShipMass > 0.0f) {
        chart->setPinnedRuns({PinnedChartRun{Study(pinned), 0},
                              PinnedChartRun{Study(EjectionInput{1000.0f, 0.0f, 10.0f, 3000.0f}), 1}});
        QTRY_VERIFY(!chart->pinnedGraphs().last()->data()->isEmpty());
    }
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    // Where no corner is free the legend goes under the plot at the next layout.
    const auto clashesAfterLayout = [](QCustomPlot* plot) {
        plot->replot();
        return LegendClashes(*plot);
    };
    QTRY_VERIFY2(clashesAfterLayout(chart->plot()).isEmpty(), qPrintable(LegendClashes(*chart->plot())));
    QVERIFY2(strayEntry.isEmpty(), qPrintable(strayEntry));

    ShowTabOf(window, window.convergencePanel());
    auto* series = window.convergencePanel();
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(10);
    QVERIFY(finished.wait(60000));
    QTRY_VERIFY2(clashesAfterLayout(series->plot()).isEmpty(), qPrintable(LegendClashes(*series->plot())));
}

// Every state of a run whose mass never changes sits at ln(M0/M) = 0: the
// view by ln(M0/M) draws its speeds there, one vertical segment in the middle
// of the plot, and says why.
void ChartPageTest::unchangingMassIsOneVerticalSegment() {
    const EjectionInput input{30000000.0f, 0.0f, 1.0f, 3000.0f};
    StudyWindow window(EscapeSpeed);
    QVERIFY(ShowOnScreen(window, input));
    auto* chart = window.chart();
    chart->setView(ChartView::ByLogMass);
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    auto* plot = chart->plot();
    QTRY_COMPARE(plot->graph(0)->dataCount(), 2);
    const auto low = plot->graph(0)->data()->at(0);
    const auto high = plot->graph(0)->data()->at(1);
    QCOMPARE(low->key, 0.0);
    QCOMPARE(high->key, 0.0);
    QCOMPARE(low->value, 0.0);
    const auto last = window.run()->run.StateAt(window.run()->run.count());
    QCOMPARE(high->value, static_cast<double>(last.Speed));
    QVERIFY(plot->xAxis->range().lower < 0.0 && plot->xAxis->range().upper > 0.0);
    QVERIFY(chart->massNote()->visible());
    QCOMPARE(chart->massNote()->text(), ToQString(UnchangingMassNote));
    // Not in the view by the ejection number, nor for a run whose mass changes.
    chart->setView(ChartView::ByEjection);
    QVERIFY(!chart->massNote()->visible());
    chart->setView(ChartView::ByLogMass);
    QVERIFY(ShowAndWait(window, Textbook));
    QVERIFY(!chart->massNote()->visible());
}

// The band between the two rules in both speed views, its edges below and
// above the continuous curve at every key and one legend entry; none in the
// difference view, nor where the rules bound nothing (u < 0).
void ChartPageTest::ruleBandLiesAroundTheContinuousCurve() {
    StudyWindow window(EscapeSpeed);
    QVERIFY(ShowOnScreen(window, Textbook));
    auto* chart = window.chart();
    auto* plot = chart->plot();
    const auto bandEntry = [plot] {
        for (int i = 0; i < plot->graphCount(); ++i) {
            if (plot->graph(i)->name() == ToQString(RuleBandName)) return plot->graph(i);
        }
        return static_cast<QCPGraph*>(nullptr);
    };
    QCPGraph* after = bandEntry();
    QVERIFY(after);
    QCPGraph* before = after->channelFillGraph();
    QVERIFY(before);
    for (const ChartView view : {ChartView::ByEjection, ChartView::ByLogMass}) {
        chart->setView(view);
        QTRY_VERIFY(!chart->shownData().continuous.keys.isEmpty());
        QTRY_VERIFY(after->visible() && !after->data()->isEmpty());
        QVERIFY(plot->legend->hasItemWithPlottable(after));
        QVERIFY(!plot->legend->hasItemWithPlottable(before));
        const auto& continuous = chart->shownData().continuous;
        QCOMPARE(after->dataCount(), continuous.keys.size());
        for (int i = 0; i < continuous.keys.size(); ++i) {
            const double speed = continuous.values[i];
            QVERIFY2(before->data()->at(i)->value <= speed + 1e-6 * std::abs(speed) &&
                         after->data()->at(i)->value >= speed - 1e-6 * std::abs(speed),
                     qPrintable(QString::number(continuous.keys[i])));
        }
    }
    chart->setView(ChartView::Difference);
    QTRY_VERIFY(!after->visible() && !plot->legend->hasItemWithPlottable(after));
    chart->setView(ChartView::ByEjection);
    QVERIFY(ShowAndWait(window, EjectionInput{1000.0f, 0.0f, 1.0f, -3000.0f}));
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    QTRY_VERIFY(!after->visible() && after->data()->isEmpty());
}

void ChartPageTest::finalLabelKeepsClear() {
    QFETCH(EjectionInput, input);
    QFETCH(QSize, size);
    QFETCH(int, percent);
    StudyWindow window(EscapeSpeed);
    window.zoom()->setPercent(percent);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(ShowAndWait(window, input));
    auto* chart = window.chart();
    QTRY_VERIFY(!chart->shownData().program.keys.isEmpty());
    // At the layout it settles in: where no place beside the mark is clear,
    // the legend makes room under the plot for the next one.
    QString onScreen;
    QTRY_VERIFY2((chart->plot()->replot(), onScreen = LabelClashes(*chart)).isEmpty(), qPrintable(onScreen));

    // The page lays the plot out anew, its label too.
    QString onPage = QStringLiteral("not laid out");
    const auto checked = connect(chart->plot(), &QCustomPlot::afterLayout, chart,
                                 [&] { onPage = LabelClashes(*chart); });
    PageImage(*chart->plot(), *chart->titleBlock());
    disconnect(checked);
    QVERIFY2(onPage.isEmpty(), qPrintable(onPage));
}

void ChartPageTest::keysGoToTheChartOnShow() {
    StudyWindow window(EscapeSpeed);
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("studyTabs"));
    // Before a run there is nothing to put on a page.
    QVERIFY(!window.chart()->output()->saveAction()->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("chartPrint"))->isEnabled());
    QVERIFY(ShowAndWait(window, Textbook));
    QVERIFY(window.chart()->output()->printAction()->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("chartSave"))->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("chartPrint"))->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("chartPreview"))->isEnabled());
    tabs->setCurrentIndex(0);
    QCOMPARE(window.shownChartOutput(), window.chart()->output());
    ShowTabOf(window, window.tablePanel());
    QCOMPARE(window.shownChartOutput(), nullptr);
    ShowTabOf(window, window.convergencePanel());
    QCOMPARE(window.shownChartOutput(), window.convergencePanel()->output());
    // The series' chart has a page once it has a row.
    QVERIFY(!window.convergencePanel()->output()->saveAction()->isEnabled());
}

void ChartPageTest::convergenceChartSavesWithItsTitle() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    auto* series = window.convergencePanel();
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(3);
    QVERIFY(finished.wait(30000));
    auto* output = series->output();
    QVERIFY(output->saveAction()->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("convergenceSave"))->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("convergencePrint"))->isEnabled());
    QTemporaryDir folder;
    QVERIFY(output->save(folder.filePath(QStringLiteral("series.pdf"))));
    QVERIFY(output->save(folder.filePath(QStringLiteral("series.png"))));
    QVERIFY(!output->save(folder.filePath(QStringLiteral("series.jpg"))));
    QCOMPARE(SaveChart(*series->plot(), ChartTitleBlock{}, folder.filePath(QStringLiteral("series.jpg"))),
             ChartSaveResult::UnknownEnding);
    QCOMPARE(SaveChart(*series->plot(), ChartTitleBlock{}, folder.filePath(QStringLiteral("none/series.png"))),
             ChartSaveResult::NotWritten);
    const QImage png(folder.filePath(QStringLiteral("series.png")));
    // An A4 landscape page at 192 pixels an inch, its title in ink on white.
    QCOMPARE(png.size(), QSize(2245, 1587));
    QCOMPARE(png.pixel(4, 4) & 0xffffff, 0xffffffu);
    QVERIFY(DarkPixels(png, QRect(48, 48, 1400, 180)) > 2000);
}

// A series whose every program gap is ≤ 0 draws none of them where they
// belong, only at the axis' edge: its page is there all the same, and says
// what the panel says beside the chart.
void ChartPageTest::convergencePageFollowsTheSeries() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, EjectionInput{1000.0f, 11195.0f, 0.1f, 3000.0f}));
    ShowTabOf(window, window.convergencePanel());
    auto* series = window.convergencePanel();
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(2);
    QVERIFY(finished.wait(30000));
    QVERIFY(series->plot()->graph(ConvergencePanel::ProgramGapGraph)->data()->isEmpty());
    QVERIFY(!series->plot()->graph(ConvergencePanel::BelowAxisGraph)->data()->isEmpty());
    QCOMPARE(window.shownChartOutput(), series->output());
    for (auto* action :
         {series->output()->saveAction(), series->output()->printAction(), series->output()->previewAction()}) {
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    }
    for (const char* name : {"convergenceSave", "convergencePrint", "convergencePreview"}) {
        QVERIFY2(window.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    }
    const auto title = series->titleBlock();
    QVERIFY(title);
    const auto text = [&](const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
    };
    QVERIFY(!text("convergenceVerdict").empty());
    QVERIFY(!text("convergenceNote").empty());
    const std::vector<std::string> notes{ConvergenceSeriesExtent(2), text("convergenceVerdict"),
                                         text("convergenceNote")};
    QCOMPARE(title->notes, notes);
    // On the page, under the title block's four lines.
    ChartTitleBlock bare = *title;
    bare.notes.clear();
    const QImage withNotes = PageImage(*series->plot(), *title);
    const QImage without = PageImage(*series->plot(), bare);
    // Three paragraphs more push the rule above the chart down by more than three lines.
    QVERIFY2(RuleRow(withNotes) > RuleRow(without) + 3 * 15,
             qPrintable(QStringLiteral("%1, %2").arg(RuleRow(withNotes)).arg(RuleRow(without))));

    // A series stopped part way says so on its page: stopped as its first row
    // is shown, whatever the speed of the machine (the rows still on their way
    // are dropped).
    connect(
        series, &ConvergencePanel::rowShown, series, [series] { series->cancel(); }, Qt::SingleShotConnection);
    series->start(20);
    QTRY_VERIFY(series->rowsDone() > 0);
    QTRY_VERIFY(!series->running());
    const auto stopped = series->titleBlock();
    QVERIFY(stopped);
    QCOMPARE(QString::fromStdString(stopped->notes.at(1)), QString::fromStdString(text("convergenceStatus")));
}

void ChartPageTest::convergenceCopiesSelectedRowsWithHeader() {
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    ShowTabOf(window, window.convergencePanel());
    auto* series = window.convergencePanel();
    QSignalSpy finished(series, &ConvergencePanel::finished);
    series->start(3);
    QVERIFY(finished.wait(30000));
    auto* table = series->table();
    // Rows 3 and 1, chosen in that order, come out in the table's order.
    table->clearSelection();
    table->selectionModel()->select(table->model()->index(3, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->setFocus();
    QSettings().setValue(QStringLiteral("study/csvStyle"), QStringLiteral("comma"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);  // the header, two rows and the empty piece after the last "\n"
    QCOMPARE(lines[0], QStringLiteral("K\tПорция, кг\tИтог\tВыбросов\tСкорость, м/с\tМасса, кг\t"
                                      "Непрерывная скорость, м/с\tРазность, м/с\tТочно: выбросов\t"
                                      "Точная скорость, м/с\tТочная разность, м/с\tРазность 2V(m/2) − V(m), м/с\t"
                                      "Решает точность"));
    // The numbers as the chosen CSV style writes them, not as the screen groups them. The
    // exact gap is 3000·(ln(1000/23.5) − (H(2000) − H(47))) = 31.05178785758090055… to 50 digits,
    // the two runs' 0.05655095901… (ln(1000/23.5) less the gains against the ship halfway).
    QCOMPARE(lines[1], QStringLiteral("1\t0.5\tцель достигнута\t1953\t11221.209\t23.5\t11252.264573496073\t"
                                      "31.055589121072718\t1953\t11221.21278563849\t31.0517878575809\t"
                                      "0.056550959006066444\t"));
    QVERIFY(lines[2].startsWith(QStringLiteral("3\t0.125\t")));
    QCOMPARE(lines[3], QString());
    // With the semicolon style chosen on the table tab, a decimal comma.
    QSettings().setValue(QStringLiteral("study/csvStyle"), QStringLiteral("semicolon"));
    QVERIFY(series->copySelectedRows());
    QVERIFY(QGuiApplication::clipboard()->text().split(QLatin1Char('\n'))[2].startsWith(QStringLiteral("3\t0,125\t")));
    QSettings().remove(QStringLiteral("study"));
    // Nothing selected: the clipboard is left alone.
    table->clearSelection();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QVERIFY(!series->copySelectedRows());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void ChartPageTest::saveErrorShowsTheNameAsText_data() {
    QTest::addColumn<QString>("name");
    for (const QString& text : MarkupTexts + ReorderingTexts) {
        QTest::newRow(qPrintable(text.left(12))) << text;
    }
}

// «Сохранить график…» with a name of neither type: the box that refuses it
// shows the name as the user typed it, as text.
void ChartPageTest::saveErrorShowsTheNameAsText() {
    QFETCH(QString, name);
    StudyWindow window(EscapeSpeed);
    window.show();
    QVERIFY(ShowAndWait(window, Textbook));
    QTemporaryDir folder;
    const QString fileName = folder.filePath(name + QStringLiteral(".txt"));
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name's box, as a user does: selectFile() leaves
            // the box as it is once the box has the keyboard, and the dialog
            // then saved under the name it was opened with.
            if (auto* const box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                box->setText(fileName);
            } else {
                dialog->selectFile(fileName);
            }
            static_cast<QDialog*>(dialog)->accept();  // as its Save button does
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            format = box->textFormat();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start();
    window.chart()->output()->saveWithDialog();
    poll.stop();
    QVERIFY2(shown.contains(ToQString(OnOneLine(fileName.toStdString()))), qPrintable(shown));
    QVERIFY2(format == Qt::PlainText || !Qt::mightBeRichText(shown), qPrintable(shown));
}

QTEST_MAIN(ChartPageTest)
#include "chart_page_test.moc"
