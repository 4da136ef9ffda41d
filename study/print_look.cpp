// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/print_look.h"

#include <QFont>
#include <QPalette>
#include <QPen>

#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zarvel {
namespace {

// The greys the colours are printed at, in the order they are met: far apart
// from each other first, all dark enough to read on white.
constexpr std::array PrintGreys{0.22, 0.52, 0.37, 0.64, 0.30, 0.58, 0.44, 0.70};

// Below this saturation a colour counts as grey and prints as ink.
constexpr double GreySaturation = 0.2;

// The same size, in pixels of 1/96 inch, as the page is drawn in.
QFont InPixels(QFont font) {
    // A font set in points reports a pixel size of -1 and is converted: 9 pt gives 9 * 96 / 72 =
    // 12 pixels. One already in pixels is returned as it is. The lower bound of 1 is there because
    // Qt accepts only sizes above zero.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    }
    return font;
}

// `hue` and `saturation` at the lightness whose grey is `grey`. The grey
// rises with the lightness, so halving the interval finds it.
QColor AtGrey(float hue, float saturation, double grey) {
    // The grey at `low` stays below the target and the grey at `high` does not. For a full red and
    // 0.22, the middle 0.5 has grey 0.299 and becomes `high`, then 0.25 has about 0.15 and becomes
    // `low`; the two close in on about 0.368.
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < 30; ++step) {
        const float middle = (low + high) / 2.0f;
        if (GreyOf(QColor::fromHslF(hue, saturation, middle)) < grey) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return QColor::fromHslF(hue, saturation, low);
}

}  // namespace

QPalette PaperPalette() {
    // The arguments are the button and the window colour, in that order; Qt derives a black
    // WindowText from the white window.
    QPalette paper(Qt::black, Qt::white);
    // All three groups get the same colours, so a lookup does not depend on which group is
    // current.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::Text, Qt::black);
        paper.setColor(group, QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
        paper.setColor(group, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        paper.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xff));
        paper.setColor(group, QPalette::LinkVisited, QColor(0xff, 0x00, 0xff));
    }
    return paper;
}

QColor PrintLook::paperColour(const QColor& screen) const {
    // The roles the charts draw in, the colours first: where a theme gives
    // two roles one colour, the series' role wins over the text's.
    constexpr std::array Roles{QPalette::Highlight,  QPalette::LinkVisited, QPalette::Link,   QPalette::Text,
                               QPalette::WindowText, QPalette::Base,        QPalette::Window, QPalette::Mid};
    const QPalette shown = plot_.palette();
    const QPalette paper = PaperPalette();
    for (const auto role : Roles) {
        // rgb() leaves the alpha out, so a translucent fill in a role's colour still matches; its
        // own alpha is put back on the result.
        if (shown.color(role).rgb() == screen.rgb()) {
            QColor printed = paper.color(role);
            printed.setAlpha(screen.alpha());
            return printed;
        }
    }
    // A colour outside the palette, such as a pinned run's, keeps its own value.
    return screen;
}

// The weights add up to 1, so white gives 1, black 0 and pure red 0.299.
double GreyOf(const QColor& colour) { return 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF(); }

// Maps the colour to its paper role first, then prints it either as ink or as its hue at a grey
// from PrintGreys. The order of calls matters: each new hue met takes the next grey.
QColor PrintLook::printColour(const QColor& shown) {
    // What is not drawn stays so, and takes no grey from the series.
    if (!shown.isValid() || shown.alpha() == 0) {
        return shown;
    }
    const QColor screen = paperColour(shown);
    const QColor hsl = screen.toHsl();
    // A colour without a hue reports -1. Greys leave here before the search in met_, so they use
    // up no entry of PrintGreys.
    if (hsl.hslSaturationF() < GreySaturation || hsl.hslHueF() < 0) {
        QColor ink = QColor::fromRgb(PrintInk);
        ink.setAlpha(screen.alpha());
        return ink;
    }
    // The key has no alpha, so a curve and its translucent fill share one grey. The first colour
    // gets 0.22, the second 0.52, and the ninth wraps round to 0.22.
    auto at = std::find(met_.begin(), met_.end(), screen.rgb());
    if (at == met_.end()) {
        met_.push_back(screen.rgb());
        // push_back may move the vector's storage, so the iterator is taken again.
        at = met_.end() - 1;
    }
    const auto index = static_cast<std::size_t>(at - met_.begin()) % PrintGreys.size();
    // The saturation is raised to at least 0.6 so that a pale colour still shows its hue once
    // darkened.
    QColor printed = AtGrey(hsl.hslHueF(), std::max(hsl.hslSaturationF(), 0.6f), PrintGreys[index]);
    printed.setAlpha(screen.alpha());
    return printed;
}

// Each step stores the old values in restore_ before it sets new ones. The stored functions hold
// plain pointers to axes, graphs, items and the legend, so these and the plot must outlive this
// object.
PrintLook::PrintLook(QCustomPlot& plot) : plot_(plot) {
    // The graphs first, in their order: the program's curve, drawn first,
    // gets the darkest colour.
    recolourGraphs();
    recolourItems();
    recolourAxes();
    recolourLegend();
}

PrintLook::~PrintLook() {
    // Last change first, so that a property saved twice would end at its oldest value.
    for (auto undo = restore_.rbegin(); undo != restore_.rend(); ++undo) {
        (*undo)();
    }
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

void PrintLook::recolourAxes() {
    const QColor ink = QColor::fromRgb(PrintInk);
    const QColor grid(0xb4, 0xb4, 0xb4);
    // The plot keeps no getter for its background: on screen it is the
    // palette's base, as ApplyAxisPalette sets it.
    restore_.push_back([&plot = plot_] { plot.setBackground(plot.palette().color(QPalette::Base)); });
    plot_.setBackground(Qt::white);
    for (auto* rect : plot_.axisRects()) {
        for (auto* axis : rect->axes()) {
            restore_.push_back([axis, base = axis->basePen(), tick = axis->tickPen(), sub = axis->subTickPen(),
                                tickText = axis->tickLabelColor(), label = axis->labelColor(),
                                tickFont = axis->tickLabelFont(), labelFont = axis->labelFont(),
                                gridPen = axis->grid()->pen(), subGrid = axis->grid()->subGridPen(),
                                zero = axis->grid()->zeroLinePen()] {
                axis->setBasePen(base);
                axis->setTickPen(tick);
                axis->setSubTickPen(sub);
                axis->setTickLabelColor(tickText);
                axis->setLabelColor(label);
                axis->setTickLabelFont(tickFont);
                axis->setLabelFont(labelFont);
                axis->grid()->setPen(gridPen);
                axis->grid()->setSubGridPen(subGrid);
                axis->grid()->setZeroLinePen(zero);
            });
            axis->setBasePen(QPen(ink));
            axis->setTickPen(QPen(ink));
            axis->setSubTickPen(QPen(ink));
            axis->setTickLabelColor(ink);
            axis->setLabelColor(ink);
            axis->setTickLabelFont(InPixels(axis->tickLabelFont()));
            axis->setLabelFont(InPixels(axis->labelFont()));
            // Only the colour is replaced; the pen's width and dotted style stay.
            QPen gridPen = axis->grid()->pen();
            gridPen.setColor(grid);
            axis->grid()->setPen(gridPen);
            QPen zero = axis->grid()->zeroLinePen();
            if (zero.style() != Qt::NoPen) {
                // Darker than the other grid lines, about 138 against 180, to keep the zero line
                // apart.
                zero.setColor(grid.darker(130));
                axis->grid()->setZeroLinePen(zero);
            }
        }
    }
}

void PrintLook::recolourLegend() {
    auto* legend = plot_.legend;
    restore_.push_back([legend, brush = legend->brush(), border = legend->borderPen(), text = legend->textColor(),
                        font = legend->font()] {
        legend->setBrush(brush);
        legend->setBorderPen(border);
        legend->setTextColor(text);
        legend->setFont(font);
    });
    legend->setBrush(Qt::white);
    legend->setBorderPen(QPen(QColor(0x80, 0x80, 0x80)));
    legend->setTextColor(QColor::fromRgb(PrintInk));
    legend->setFont(InPixels(legend->font()));
}

void PrintLook::recolourGraphs() {
    for (int i = 0; i < plot_.graphCount(); ++i) {
        auto* graph = plot_.graph(i);
        const QCPScatterStyle scatter = graph->scatterStyle();
        restore_.push_back([graph, pen = graph->pen(), brush = graph->brush(), scatter] {
            graph->setPen(pen);
            graph->setBrush(brush);
            graph->setScatterStyle(scatter);
        });
        // The line's colour is met before the fill's and the marks', so it is the line that claims
        // the next grey.
        QPen pen = graph->pen();
        pen.setColor(printColour(pen.color()));
        graph->setPen(pen);
        // An absent brush still carries a colour, which would otherwise take a grey for nothing.
        if (graph->brush().style() != Qt::NoBrush) {
            QBrush brush = graph->brush();
            brush.setColor(printColour(brush.color()));
            graph->setBrush(brush);
        }
        if (!scatter.isNone()) {
            QCPScatterStyle printed = scatter;
            QPen scatterPen = scatter.pen();
            scatterPen.setColor(printColour(scatterPen.color()));
            printed.setPen(scatterPen);
            if (scatter.brush().style() != Qt::NoBrush) {
                printed.setBrush(printColour(scatter.brush().color()));
            }
            graph->setScatterStyle(printed);
        }
    }
}

void PrintLook::recolourItems() {
    // Every kind of item through its properties: a text's colour, brush and
    // font, a line's pen.
    for (int i = 0; i < plot_.itemCount(); ++i) {
        // A property that this kind of item lacks comes back as an invalid QVariant, which
        // converts to nothing, so its block is skipped.
        QObject* item = plot_.item(i);
        if (const QVariant pen = item->property("pen"); pen.canConvert<QPen>()) {
            restore_.push_back([item, pen] { item->setProperty("pen", pen); });
            QPen printed = pen.value<QPen>();
            printed.setColor(printColour(printed.color()));
            item->setProperty("pen", printed);
        }
        if (const QVariant brush = item->property("brush"); brush.canConvert<QBrush>()) {
            restore_.push_back([item, brush] { item->setProperty("brush", brush); });
            QBrush printed = brush.value<QBrush>();
            if (printed.style() != Qt::NoBrush) {
                // A patch under a label is of the paper.
                printed.setColor(Qt::white);
                item->setProperty("brush", printed);
            }
        }
        if (const QVariant colour = item->property("color"); colour.canConvert<QColor>()) {
            restore_.push_back([item, colour] { item->setProperty("color", colour); });
            // An item in a curve's colour finds it in met_ already and prints like the curve.
            item->setProperty("color", printColour(colour.value<QColor>()));
        }
        if (const QVariant font = item->property("font"); font.canConvert<QFont>()) {
            restore_.push_back([item, font] { item->setProperty("font", font); });
            item->setProperty("font", InPixels(font.value<QFont>()));
        }
    }
}

}  // namespace zarvel
