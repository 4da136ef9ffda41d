// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/rule_band.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/exact_arithmetic.h"
#include "calc/model_error.h"

namespace zarvel {

RuleBand RuleBandAt(const EjectionInput& input, std::int64_t count, ChartView view, std::span<const double> keys) {
    const ChartViewRow& row = ChartViewRowOf(view);
    if (!row.drawsContinuous || !(input.GasSpeed > 0.0f) || count <= 0 || input.PortionMass == 0.0f) return {};
    // The run's own sums must exist for the band to: then every n <= count has them too.
    if (!ExplainModelError(input, count).MeasuredShortfall.Value) return {};
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const long double startSpeed = input.StartSpeed;
    const long double gasSpeed = input.GasSpeed;
    RuleBand band;
    band.before.reserve(keys.size());
    band.after.reserve(keys.size());
    for (const double key : keys) {
        // ln(M0/M) = ln(a/(a − n)) gives n = a·(1 − e^−key).
        const double atKey = row.scale == ChartScale::EjectionNumber
                                 ? key
                                 : static_cast<double>(-a * std::expm1(-static_cast<long double>(key)));
        if (!std::isfinite(atKey)) {
            band.before.push_back(std::numeric_limits<double>::quiet_NaN());
            band.after.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const auto n = static_cast<std::int64_t>(std::clamp(std::round(atKey), 0.0, static_cast<double>(count)));
        const long double sum = detail::ClosedReciprocalSum(a, n);
        // The after-throw sum is the same terms one step on: + 1/(a − n) − 1/a.
        const long double width = static_cast<long double>(n) / (a * (a - static_cast<long double>(n)));
        band.before.push_back(static_cast<double>(startSpeed + gasSpeed * sum));
        band.after.push_back(static_cast<double>(startSpeed + gasSpeed * (sum + width)));
    }
    return band;
}

}  // namespace zarvel
