// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's charts take their colours from the widget's palette, so that
// they read under dark desktop themes as well as light ones.
#pragma once

class QCustomPlot;
class QPalette;

namespace zarvel {

// The background, both axes (line, ticks, labels) and their grids in the
// palette's base, text and mid colours.
void ApplyAxisPalette(QCustomPlot& plot, const QPalette& colours);

}  // namespace zarvel
