// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pens of the pinned runs on the study chart, one a slot. Hues of middle
// lightness read on a light base and on a dark one alike, and apart from the
// current run's selection colour; each slot has its own dash pattern besides,
// so that the curves stay apart on a grey print.
#pragma once

#include <QPen>

#include <cstddef>

namespace zarvel {

// The pen of slot 0 … 4 (calc/pinned_runs.h); a larger slot wraps round.
QPen PinnedRunPen(std::size_t slot);

}  // namespace zarvel
