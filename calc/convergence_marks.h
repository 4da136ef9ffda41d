// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a row of the convergence series stops showing what the portion size
// does: halving the portion halves the gap only in exact arithmetic, and a
// row whose program gap strays from the exact one, or whose portion the
// single-precision mass cannot take off any more, shows single precision at
// work instead. Plain C++ with no Qt.
#pragma once

#include "calc/rocket_comparison.h"

namespace zarvel {

// How far the program's gap may lie from the exact one, as a share of the
// exact gap, before the row is marked.
inline constexpr double GapStrayShare = 0.1;

// Why a row is marked; a row with neither shows the portions' own effect.
struct ConvergenceMarks {
    // The program's gap is more than GapStrayShare of the exact gap away
    // from the exact one, or missing where the exact one exists.
    bool GapStrays = false;
    // The portion is at most half the spacing of single-precision numbers
    // just below |M0|: M0 − m can round back to M0, and the mass can stop
    // changing at the very first ejection.
    bool PortionBelowSpacing = false;

    bool Any() const { return GapStrays || PortionBelowSpacing; }
    bool operator==(const ConvergenceMarks&) const = default;
};

// The marks of a row with the start mass M0 and the portion m, given its
// program gap and its exact gap. Without an exact gap there is nothing for
// the program's to stray from, and a start mass of zero or beyond the singles
// has no spacing to compare with.
ConvergenceMarks MarkConvergenceRow(float startMass, float portion, const Quantity<double>& programGap,
                                    const Quantity<double>& exactGap);

}  // namespace zarvel
