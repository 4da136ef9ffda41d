// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/convergence_marks.h"

#include <cmath>

namespace zarvel {

// Sets the two marks independently, each from its own reference value: the exact gap for the
// first, the start mass for the second. Where that reference is unusable, the mark keeps its
// default of false.
ConvergenceMarks MarkConvergenceRow(float startMass, float portion, const Quantity<double>& programGap,
                                    const Quantity<double>& exactGap) {
    ConvergenceMarks marks;
    if (exactGap.Value) {
        const double exact = *exactGap.Value;
        // The negated comparison makes a NaN gap count as straying.
        marks.GapStrays = !programGap.Value ||
                          !(std::abs(*programGap.Value - exact) <= GapStrayShare * std::abs(exact));
    }
    const float start = std::abs(startMass);
    if (std::isfinite(start) && start != 0.0f) {
        // Half the spacing below |M0|, exact in double.
        const double halfSpacing = 0.5 * (static_cast<double>(start) - std::nextafter(start, 0.0f));
        // For a start mass of 16777216 the next single below is 16777215, so a portion of 0.5 is
        // marked and 0.75 is not.
        marks.PortionBelowSpacing = !(std::abs(static_cast<double>(portion)) > halfSpacing);
    }
    return marks;
}

}  // namespace zarvel
