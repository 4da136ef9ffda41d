// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/pinned_run_pens.h"

#include <QColor>
#include <QList>

#include <array>

namespace zarvel {
namespace {

struct PinnedPen {
    QRgb colour;
    std::array<qreal, 6> dashes;  // lengths in pen widths, unused ones zero
};

// Orange, teal, magenta, violet and ochre: none of them the blue most themes
// select with, none too pale for white paper or too dark for a dark base.
constexpr std::array<PinnedPen, 5> Pens{{
    {0xD95F02, {6, 2, 0, 0, 0, 0}},
    {0x1B9E77, {1, 2, 0, 0, 0, 0}},
    {0xE7298A, {6, 2, 1, 2, 0, 0}},
    {0x9467BD, {10, 3, 0, 0, 0, 0}},
    {0xA6761D, {6, 2, 1, 2, 1, 2}},
}};

}  // namespace

QPen PinnedRunPen(std::size_t slot) {
    const auto& look = Pens[slot % Pens.size()];
    QPen pen(QColor(look.colour), 2);
    QList<qreal> pattern;
    for (const qreal length : look.dashes) {
        if (length > 0) {
            pattern << length;
        }
    }
    pen.setDashPattern(pattern);
    return pen;
}

}  // namespace zarvel
