// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/continuous_model.h"

namespace zarvel::detail {

// Fills the rows LogOfSingleBits reads inside a static local's initialiser, so concurrent first
// callers wait for one finished table.
const LogTable& Logs() {
    static const LogTable table = [] {
        LogTable rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double middle = 1.0 + (static_cast<double>(i) + 0.5) / static_cast<double>(rows.size());
            // For i = 0, middle is 1 + 2^-13 and the rounded reciprocal 1 − 2^-13.
            const double reciprocal = std::ldexp(std::nearbyint(std::ldexp(1.0 / middle, 20)), -20);
            // The logarithm is of the rounded reciprocal, not of 1/middle, so that rounding adds
            // no error.
            rows[i] = {reciprocal - 1.0, std::ldexp(reciprocal, -23),
                       static_cast<double>(-std::log(static_cast<long double>(reciprocal)))};
        }
        return rows;
    }();
    return table;
}

}  // namespace zarvel::detail
