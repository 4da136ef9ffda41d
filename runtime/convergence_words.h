// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series in words, UTF-8: the one sentence under its chart
// that names the portion from which single precision, not the portion size,
// decides the result.
#pragma once

#include <span>
#include <string>

#include "calc/convergence.h"

namespace zarvel {

// The sentence for the rows done so far, in any order: from which portion
// m/2^K single precision decides (the first marked row, PrecisionDecidesFrom)
// and why, or that no row strays from exact arithmetic, or why there is no
// exact arithmetic to compare with. The halving of the gap is claimed only
// where the rows' exact gaps show it. Empty for no rows.
std::string ConvergenceVerdict(std::span<const ConvergenceRow> rows);

}  // namespace zarvel
