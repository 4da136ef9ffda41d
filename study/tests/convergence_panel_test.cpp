// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence tab on its own: every series drawn from its own rows
// whatever ran before, both gaps on the chart with the ones a logarithmic
// axis cannot hold kept in view, the exact columns and the marks in the
// table, and a new run that leaves nothing of the series before.

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <qcustomplot.h>

#include "qt_support/qt_text.h"
#include "study/convergence_panel.h"
#include "study_test_helpers.h"
#include "text/convergence_row_words.h"
#include "text/convergence_words.h"

using namespace zarvel;
using namespace zarvel::testing;

Q_DECLARE_METATYPE(zarvel::EjectionInput)

namespace {

// The table's columns, placed as the one table of them places them.
constexpr int Column(ConvergenceColumn column) { return static_cast<int>(ColumnIndex(column)); }
constexpr int ContinuousColumn = Column(ConvergenceColumn::Continuous);
constexpr int GapColumn = Column(ConvergenceColumn::Gap);
constexpr int ExactCountColumn = Column(ConvergenceColumn::ExactEjections);
constexpr int ExactSpeedColumn = Column(ConvergenceColumn::ExactSpeed);
constexpr int ExactGapColumn = Column(ConvergenceColumn::ExactGap);
constexpr int MarkColumn = Column(ConvergenceColumn::Mark);

bool RunSeries(ConvergencePanel& panel, int maxK) {
    QSignalSpy finished(&panel, &ConvergencePanel::finished);
    panel.start(maxK);
    return finished.wait(60000) && finished.at(0).at(0).toBool();
}

// The points of a graph by key (the portion).
std::map<double, double> Points(const QCPGraph* graph) {
    std::map<double, double> points;
    for (const auto& point : *graph->data()) {
        points[point.key] = point.value;
    }
    return points;
}

}  // namespace

class ConvergencePanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void eachSeriesDrawsItsOwnRows_data();
    void eachSeriesDrawsItsOwnRows();
    void tableShowsExactArithmeticAndTheMarks();
    void aMissingValueKeepsItsCellShort();
    void aNewRunLeavesNothingOfTheSeriesBefore();
    void homeShowsTheWholeSeriesAgain();
    void axesReadAsTheTextDoes();
    void tickLabelsStandApart_data();
    void tickLabelsStandApart();
};

void ConvergencePanelTest::eachSeriesDrawsItsOwnRows_data() {
    QTest::addColumn<EjectionInput>("input");
    // Every exact gap positive: a logarithmic value axis, on which the
    // program's negative gaps of K = 14 and 18 must be marked at its edge.
    QTest::newRow("logarithmic") << EjectionInput{1000.0f, 0.0f, 16.0f, 3000.0f};
    // The first two portions leave the mass at zero or below, without an
    // exact gap: a linear axis.
    QTest::newRow("linear") << EjectionInput{1000.0f, 0.0f, 64.0f, 3000.0f};
}

void ConvergencePanelTest::eachSeriesDrawsItsOwnRows() {
    QFETCH(EjectionInput, input);
    ConvergencePanel panel;
    panel.resize(900, 700);
    panel.show();
    panel.setRun(Study(input));
    auto* plot = panel.plot();
    // A long series first, then shorter ones: each must show its own rows
    // within its own ranges, never those left from the one before.
    for (const int maxK : {20, 8, 1}) {
        QVERIFY(RunSeries(panel, maxK));
        const auto& rows = panel.rows();
        QCOMPARE(static_cast<int>(rows.size()), maxK + 1);
        const bool logarithmic = std::all_of(rows.begin(), rows.end(), [](const ConvergenceRow& row) {
            return row.Exact.Gap.Value && *row.Exact.Gap.Value > 0.0;
        });
        QCOMPARE(plot->yAxis->scaleType() == QCPAxis::stLogarithmic, logarithmic);

        std::map<double, double> program, exact, combined;
        int belowAxis = 0;
        int marked = 0;
        for (const auto& row : rows) {
            const double key = row.Portion;
            if (row.Gap.Value && (!logarithmic || *row.Gap.Value > 0.0)) {
                program[key] = *row.Gap.Value;
            } else if (row.Gap.Value) {
                ++belowAxis;
            }
            if (row.Exact.Gap.Value) {
                exact[key] = *row.Exact.Gap.Value;
            }
            if (row.CombinedGap.Value && (!logarithmic || *row.CombinedGap.Value > 0.0)) {
                combined[key] = *row.CombinedGap.Value;
            }
            marked += row.Marks.Any() && (row.Gap.Value || row.Exact.Gap.Value);
        }
        QCOMPARE(Points(plot->graph(ConvergencePanel::ProgramGapGraph)), program);
        QCOMPARE(Points(plot->graph(ConvergencePanel::ExactGapGraph)), exact);
        QCOMPARE(Points(plot->graph(ConvergencePanel::CombinedGapGraph)), combined);
        QCOMPARE(plot->graph(ConvergencePanel::BelowAxisGraph)->data()->size(), belowAxis);
        QCOMPARE(plot->graph(ConvergencePanel::MarkedGraph)->data()->size(), marked);
        if (maxK == 20 && logarithmic) {
            QVERIFY(belowAxis >= 2);
        }

        // The portions fill the key axis, with no room for a longer series'.
        const auto keys = plot->xAxis->range();
        const double smallest = input.PortionMass / std::ldexp(1.0, maxK);
        QVERIFY2(keys.lower <= smallest && keys.lower >= smallest / 2.0, qPrintable(QString::number(keys.lower)));
        QVERIFY(keys.upper >= input.PortionMass && keys.upper <= input.PortionMass * 2.0);

        // What the chart cannot draw where it belongs is said under it.
        const auto* note = panel.findChild<QLabel*>(QStringLiteral("convergenceNote"));
        QCOMPARE(note->isVisible(), belowAxis > 0 || program.size() + belowAxis < rows.size());
        const auto* verdict = panel.findChild<QLabel*>(QStringLiteral("convergenceVerdict"));
        QCOMPARE(verdict->text(), ToQString(ConvergenceVerdict(rows)));

        // Every gap drawn is in view, and the view is about as tall as they need.
        double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
        for (const auto* points : {&program, &exact, &combined}) {
            for (const auto& [key, value] : *points) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        const auto values = plot->yAxis->range();
        if (program.empty() && exact.empty()) {
            QCOMPARE(values, QCPRange(0.0, 1.0));  // nothing to draw: no range left from before either
            continue;
        }
        QVERIFY2(
            values.lower < low && values.upper > high,
            qPrintable(QStringLiteral("%1 … %2 for %3 … %4").arg(values.lower).arg(values.upper).arg(low).arg(high)));
        if (logarithmic) {
            QVERIFY(values.lower >= low / 10.0 && values.upper <= high * 10.0);
            for (const auto& point : *plot->graph(ConvergencePanel::BelowAxisGraph)->data()) {
                QVERIFY(point.value > values.lower && point.value < low);
            }
        } else {
            QVERIFY(values.upper - values.lower <= (high - low) * 1.5);
        }
    }
}

void ConvergencePanelTest::tableShowsExactArithmeticAndTheMarks() {
    ConvergencePanel panel;
    panel.setRun(Study(Textbook));
    QVERIFY(RunSeries(panel, 10));
    auto* table = panel.table();
    // The exact pass of m = 1 kg: 977 ejections and a gap of 63.245 m/s,
    // which halves where the program's does not.
    QCOMPARE(table->item(0, ExactCountColumn)->text(), QStringLiteral("977"));
    QVERIFY(table->item(0, ExactGapColumn)->text().startsWith(QStringLiteral("63.245")));
    QVERIFY(table->item(10, ExactGapColumn)->text().startsWith(QStringLiteral("0.059794")));
    QVERIFY(!table->item(0, ExactSpeedColumn)->text().isEmpty());
    // From m/2^8 the program's gap strays from the exact one by more than a tenth.
    for (int k = 0; k <= 10; ++k) {
        const bool marked = k >= 8;
        QCOMPARE(table->item(k, MarkColumn)->text().isEmpty(), !marked);
        QCOMPARE(table->item(k, GapColumn)->toolTip().isEmpty(), !marked);
    }
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("convergenceVerdict"))
                ->text()
                .contains(QStringLiteral("K\u00A0=\u00A08")));
}

void ConvergencePanelTest::aMissingValueKeepsItsCellShort() {
    ConvergencePanel panel;
    // m = 64 kg and 32 kg leave the mass at zero or below: no continuous speed, no gap.
    panel.setRun(Study({1000.0f, 0.0f, 64.0f, 3000.0f}));
    QVERIFY(RunSeries(panel, 1));
    for (int k = 0; k <= 1; ++k) {
        for (const int column : {ContinuousColumn, GapColumn, ExactGapColumn}) {
            const auto* item = panel.table()->item(k, column);
            QCOMPARE(item->text(), QStringLiteral("нет"));
            QVERIFY(item->toolTip().contains(QStringLiteral("не больше нуля")));
        }
    }
}

void ConvergencePanelTest::aNewRunLeavesNothingOfTheSeriesBefore() {
    ConvergencePanel panel;
    auto* progress = panel.findChild<QProgressBar*>();
    panel.setRun(Study(Textbook));
    QVERIFY(!progress->isTextVisible());  // no «0 из 1» before a series starts
    QVERIFY(RunSeries(panel, 4));
    QVERIFY(progress->isTextVisible());
    QCOMPARE(progress->text(), QStringLiteral("5 из 5"));

    panel.setRun(Study({1000.0f, 0.0f, 16.0f, 3000.0f}));
    QVERIFY(!progress->isTextVisible());
    QCOMPARE(panel.table()->rowCount(), 0);
    QVERIFY(panel.rows().empty());
    for (int graph = 0; graph < panel.plot()->graphCount(); ++graph) {
        QVERIFY(panel.plot()->graph(graph)->data()->isEmpty());
    }
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("convergenceVerdict"))->text().isEmpty());
    QCOMPARE(panel.plot()->yAxis->scaleType(), QCPAxis::stLinear);
    QVERIFY(panel.plot()->xAxis->range().contains(16.0));
}

void ConvergencePanelTest::homeShowsTheWholeSeriesAgain() {
    ConvergencePanel panel;
    panel.setRun(Study(Textbook));
    QVERIFY(RunSeries(panel, 6));
    auto* plot = panel.plot();
    const auto keys = plot->xAxis->range();
    const auto values = plot->yAxis->range();
    // Dragged and zoomed far off the rows, as the wheel and the mouse do.
    plot->xAxis->setRange(1000.0, 2000.0);
    plot->yAxis->setRange(-1e-200, -1.0);
    QTest::keyClick(plot, Qt::Key_Home);
    QCOMPARE(plot->xAxis->range(), keys);
    QCOMPARE(plot->yAxis->range(), values);
}

// Under a locale of decimal commas the ticks still read as the table and the
// verdict do: a point, no "E+", the same notation.
void ConvergencePanelTest::axesReadAsTheTextDoes() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ConvergencePanel panel;
    panel.resize(800, 600);
    panel.setRun(Study(Textbook));
    QVERIFY(RunSeries(panel, 10));
    panel.plot()->replot();
    QLocale::setDefault(before);
    for (auto* axis : {panel.plot()->xAxis, panel.plot()->yAxis}) {
        const QVector<QString> labels = axis->tickVectorLabels();
        QVERIFY(!labels.isEmpty());
        for (const QString& label : labels) {
            QVERIFY2(!label.contains(QLatin1Char(',')) && !label.contains(QLatin1Char('E')) &&
                         !label.contains(QLatin1Char('e')),
                     qPrintable(label));
        }
    }
    QVERIFY(panel.plot()->xAxis->tickVectorLabels().contains(QStringLiteral("0.01")));
}

void ConvergencePanelTest::tickLabelsStandApart_data() {
    QTest::addColumn<EjectionInput>("input");
    QTest::addColumn<int>("maxK");
    QTest::addColumn<double>("textScale");
    QTest::addColumn<QSize>("size");
    const QSize usual(800, 600);
    // Two rows fill less than a decade of gaps: no power of ten between them.
    QTest::newRow("K = 1") << Textbook << 1 << 1.0 << usual;
    QTest::newRow("K = 1, the chart at its least height") << Textbook << 1 << 1.0 << QSize(800, 420);
    QTest::newRow("K = 1, text at 300 %") << Textbook << 1 << 3.0 << usual;
    QTest::newRow("K = 2") << Textbook << 2 << 1.0 << usual;
    QTest::newRow("K = 2, text at 200 %") << Textbook << 2 << 2.0 << usual;
    // Six decades of portions across the width.
    QTest::newRow("K = 20") << Textbook << 20 << 1.0 << usual;
    QTest::newRow("K = 20, text at 300 %") << Textbook << 20 << 3.0 << usual;
    // A mass that never changes: the program's gaps stay where they are.
    const EjectionInput unchanging{30000000.0f, 0.0f, 1.0f, 3000.0f};
    QTest::newRow("mass never changes, K = 1") << unchanging << 1 << 1.0 << usual;
    QTest::newRow("mass never changes, K = 20, text at 300 %") << unchanging << 20 << 3.0 << usual;
}

// However few the decades and large the text, no tick label runs into or
// touches the next on either axis, and each axis still reads with two labels at least.
void ConvergencePanelTest::tickLabelsStandApart() {
    QFETCH(EjectionInput, input);
    QFETCH(int, maxK);
    QFETCH(double, textScale);
    QFETCH(QSize, size);
    ConvergencePanel panel;
    panel.resize(size);
    panel.show();
    panel.setRun(Study(input));
    QVERIFY(RunSeries(panel, maxK));
    auto* plot = panel.plot();
    for (auto* axis : {plot->xAxis, plot->yAxis}) {
        QFont font = axis->tickLabelFont();
        font.setPointSizeF(font.pointSizeF() * textScale);
        axis->setTickLabelFont(font);
    }
    // The layout the new font makes, then the ticks for it.
    plot->replot();
    QTest::qWait(50);
    plot->replot();
    for (auto* axis : {plot->xAxis, plot->yAxis}) {
        const QFontMetrics metrics(axis->tickLabelFont());
        const QVector<double> ticks = axis->tickVector();
        const QVector<QString> labels = axis->tickVectorLabels();
        QList<QRectF> rects;
        for (int i = 0; i < ticks.size(); ++i) {
            const double at = axis->coordToPixel(ticks[i]);
            // With a quarter of a line around it: labels that touch read as one.
            const QSizeF size = metrics.boundingRect(labels[i]).size() + QSizeF(1, 1) * (metrics.height() / 4.0);
            rects << (axis->orientation() == Qt::Horizontal
                          ? QRectF(at - size.width() / 2, 0, size.width(), size.height())
                          : QRectF(0, at - size.height() / 2, size.width(), size.height()));
        }
        const QString shown = QStringList(labels.begin(), labels.end()).join(QStringLiteral(" | "));
        QVERIFY2(rects.size() >= 2, qPrintable(shown));
        for (int i = 0; i < rects.size(); ++i) {
            for (int j = i + 1; j < rects.size(); ++j) {
                QVERIFY2(!rects[i].intersects(rects[j]),
                         qPrintable(QStringLiteral("«%1» and «%2» of %3").arg(labels[i], labels[j], shown)));
            }
        }
    }
}

QTEST_MAIN(ConvergencePanelTest)
#include "convergence_panel_test.moc"
