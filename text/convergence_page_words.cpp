// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/convergence_page_words.h"

namespace zarvel {

std::string ConvergenceSeriesExtent(int maxK) {
    const std::string k = std::to_string(maxK);
    return "Делений порции пополам K = 0 … " + k + " (порции m, m/2, … m/2^" + k + ").";
}

}  // namespace zarvel
