// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series' page, UTF-8: a printed chart of the series must
// say for which halvings it was computed, as the panel's field does on screen.
#pragma once

#include <string>

namespace zarvel {

// The series' extent: "Делений порции пополам K = 0 … 10 (порции m, m/2, … m/2^10)."
std::string ConvergenceSeriesExtent(int maxK);

}  // namespace zarvel
