// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series in words, UTF-8: the one sentence under its chart
// that names the first portion at which single precision shows in the gap.
#pragma once

#include <span>
#include <string>

#include "calc/convergence.h"

namespace zarvel {

// The sentence for the rows done so far, in any order: the first portion
// m/2^K at which single precision shows (the first row ShowsPrecision) and
// why, the threshold as a percentage of the exact gap; or that no row strays
// from exact arithmetic; or why there is no exact arithmetic to compare with.
// It says only what the rows show: nothing on the rows after the first, and
// nothing on precision where no row ejected at all. The halving of the gap
// is claimed only where the rows' exact gaps show it. Empty for no rows.
std::string ConvergenceVerdict(std::span<const ConvergenceRow> rows);

}  // namespace zarvel
