// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A chart put on paper looks the same under every screen theme: white paper,
// dark ink, and each series' hue kept but at a brightness of its own, so that
// the series stay apart on a printer that prints in grey. A colour the chart
// took from the screen's palette is printed as the same role of a fixed paper
// palette, so that a dark theme's lighter selection or link colour prints as
// the light theme's does. While a PrintLook
// lives, its plot is in those colours, with every font in pixels of 1/96 inch
// so that a page of any resolution can be drawn at that scale; it puts the
// plot back as it was when it goes.
#pragma once

#include <QColor>
#include <QPalette>

#include <functional>
#include <vector>

class QCustomPlot;

namespace zarvel {

// The ink of the text, axes and grey curves on paper.
inline constexpr QRgb PrintInk = 0xff1a1a1a;

class PrintLook {
public:
    explicit PrintLook(QCustomPlot& plot);
    ~PrintLook();
    PrintLook(const PrintLook&) = delete;
    PrintLook& operator=(const PrintLook&) = delete;

    // The colour `screen` is printed in: ink for a grey, the hue at a
    // brightness of its own for each colour in the order met. The same screen
    // colour is printed in the same colour every time; one of the plot's
    // palette stands for its role, and is printed as that role's paper colour.
    QColor printColour(const QColor& screen);

private:
    // The paper palette's colour for the role `screen` has in the plot's palette.
    QColor paperColour(const QColor& screen) const;
    void recolourAxes();
    void recolourLegend();
    void recolourGraphs();
    void recolourItems();

    QCustomPlot& plot_;
    std::vector<QRgb> met_;  // the colours met so far, in order
    std::vector<std::function<void()>> restore_;
};

// The colours the charts take from a palette, as printed whatever the screen's
// theme: a light theme's.
QPalette PaperPalette();

// Grey as a printer prints the colour: its luma, 0 … 1.
double GreyOf(const QColor& colour);

}  // namespace zarvel
