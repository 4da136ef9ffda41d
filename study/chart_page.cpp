// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/chart_page.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <qcustomplot.h>

#include <cmath>
#include <vector>

#include "qt_support/qt_text.h"
#include "study/print_look.h"

namespace zarvel {
namespace {

// The page is laid out in pixels of 1/96 inch, the size the screen's
// layout was made for; a device of more pixels an inch is drawn scaled.
constexpr double LayoutDpi = 96.0;
// Around the page's drawing, in layout pixels (about 6 mm), and between the
// title block and the plot.
constexpr double PageMargin = 24.0;
constexpr double TitleGap = 12.0;
// The PDF page's own margin; the drawing keeps its margin within it.
constexpr double PdfMarginMm = 6.0;

QFont TitleFont(int pixels, bool bold) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Draws the lines of the title block from `top`, wrapped to `width`; gives
// where the next thing may start.
double PaintTitle(QPainter& painter, const ChartTitleBlock& title, double left, double top, double width) {
    struct Line {
        const std::string& text;
        QFont font;
    };
    std::vector<Line> lines{
        {title.heading, TitleFont(19, true)},
        {title.inputs, TitleFont(14, false)},
        {title.outcome, TitleFont(14, false)},
        {title.shows, TitleFont(14, true)},
    };
    for (const auto& note : title.notes) {
        if (!note.empty()) {
            lines.push_back({note, TitleFont(13, false)});
        }
    }
    painter.setPen(QColor::fromRgb(PrintInk));
    for (const auto& line : lines) {
        painter.setFont(line.font);
        const QString text = ToQString(line.text);
        const QRectF room(left, top, width, 10000.0);
        const QRectF used = painter.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        painter.drawText(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        top += used.height() + 3.0;
    }
    return top;
}

}  // namespace

void PaintChartPage(QCustomPlot& plot, QCPPainter& painter, const QRectF& page, const ChartTitleBlock& title) {
    const double scale = painter.device()->logicalDpiX() / LayoutDpi;
    const double width = page.width() / scale;
    const double height = page.height() / scale;
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0.0, 0.0, width, height), Qt::white);
    double top = PaintTitle(painter, title, PageMargin, PageMargin, width - 2.0 * PageMargin);
    top += TitleGap;
    // A rule between the words and the chart.
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.0));
    painter.drawLine(QPointF(PageMargin, top - TitleGap / 2.0), QPointF(width - PageMargin, top - TitleGap / 2.0));

    const int plotWidth = static_cast<int>(std::floor(width - 2.0 * PageMargin));
    const int plotHeight = static_cast<int>(std::floor(height - top - PageMargin));
    if (plotWidth > 0 && plotHeight > 0) {
        const PrintLook look(plot);
        painter.translate(PageMargin, top);
        // Hairlines of the screen would be too thin on paper; a cosmetic pen
        // is drawn one layout pixel wide instead.
        painter.setMode(QCPPainter::pmNonCosmetic);
        plot.toPainter(&painter, plotWidth, plotHeight);
    }
    painter.restore();
}

bool SaveChartPdf(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Zarvel"));
    writer.setTitle(ToQString(title.heading));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm),
                                     QPageLayout::Millimeter));
    QCPPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    // Paths and text, never a picture of the page.
    painter.setMode(QCPPainter::pmVectorized);
    PaintChartPage(plot, painter, QRectF(0.0, 0.0, writer.width(), writer.height()), title);
    return painter.end();
}

bool SaveChartPng(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName) {
    // A4 landscape: 297 × 210 mm, at twice the layout's pixels an inch.
    constexpr double Dpi = 2.0 * LayoutDpi;
    QImage image(static_cast<int>(std::lround(297.0 / 25.4 * Dpi)), static_cast<int>(std::lround(210.0 / 25.4 * Dpi)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(Dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(Dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        PaintChartPage(plot, painter, QRectF(image.rect()), title);
    }
    return image.save(fileName, "PNG");
}

ChartSaveResult SaveChart(QCustomPlot& plot, const ChartTitleBlock& title, const QString& fileName) {
    const QString ending = QFileInfo(fileName).suffix().toLower();
    bool saved = false;
    if (ending == QLatin1String("pdf")) {
        saved = SaveChartPdf(plot, title, fileName);
    } else if (ending == QLatin1String("png")) {
        saved = SaveChartPng(plot, title, fileName);
    } else {
        return ChartSaveResult::UnknownEnding;
    }
    return saved ? ChartSaveResult::Saved : ChartSaveResult::NotWritten;
}

bool PrintChart(QCustomPlot& plot, const ChartTitleBlock& title, QPrinter& printer) {
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    painter.setMode(QCPPainter::pmVectorized);
    PaintChartPage(plot, painter, QRectF(0.0, 0.0, printer.width(), printer.height()), title);
    return painter.end();
}

}  // namespace zarvel
