// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The limits every front end sets alike, each written once: the desktop's
// panels, zarvel-calc and the page read them here, so that a series, a copy
// or a check never differs between them.
#pragma once

#include <cstdint>

#include "calc/convergence.h"

namespace zarvel {

// K of the convergence series m, m/2, … m/2^K: K = 0 is a series of one row,
// the engine's own bound the last; the usual K shows the halving on the chart
// over ten rows and is done within a second or two.
struct HalvingsRule {
    int fewest;
    int most;
    int usual;
};
inline constexpr HalvingsRule Halvings{0, MaxConvergenceK, 10};

// The most rows a copy of the state table takes: a clipboard holds that
// much at once, and beyond it the export serves better.
inline constexpr std::int64_t MostCopiedRows = 100'000;

}  // namespace zarvel
