// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The band the speed views draw between the two classroom rules: at each
// key of the continuous curve the exact speed with every gain against the
// ship before the throw (the program's model) and against the ship after
// it. The rocket equation lies inside the band, and the band is twice as
// wide as the model's estimated shortfall. Plain C++ with no Qt, so that the
// window and the page draw the same band.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/chart_views.h"
#include "calc/ejection.h"

namespace zarvel {

// The rules' speeds at given keys, NaN where a key has none.
struct RuleBand {
    std::vector<double> before;
    std::vector<double> after;
    bool Empty() const { return before.empty(); }
};

// The band at `keys` of `view` for a run of `count` ejections: a key stands
// for the nearest whole number of ejections n in 0 … count (its count, or
// M0 − n·m at its ln(M0/M)), each sum from the closed form, a few logarithms
// a key whatever n. Empty where the view draws no speeds, or where the
// rules bound nothing (u <= 0, or no sum exists for the run).
RuleBand RuleBandAt(const EjectionInput& input, std::int64_t count, ChartView view, std::span<const double> keys);

}  // namespace zarvel
