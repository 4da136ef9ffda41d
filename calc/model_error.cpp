// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/model_error.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/continuous_model.h"
#include "calc/exact_arithmetic.h"

namespace zarvel {

using detail::AllFinite;
using detail::ClosedReciprocalSum;
using detail::Missing;
using detail::Present;

namespace {

Quantity<double> FiniteOrMissing(long double value) {
    const auto rounded = static_cast<double>(value);
    return std::isfinite(rounded) ? Present(rounded) : Missing<double>(Absence::NotFinite);
}

// Why the sums of `count` ejections do not exist, if they do not: the masses
// a − k for k = 0 … count, in portions, must be finite, keep a's sign and
// never be zero.
std::optional<Absence> WhyNoSums(const EjectionInput& input, std::int64_t count) {
    if (!AllFinite(input)) return Absence::NotFinite;
    if (input.GasSpeed == 0.0f) return Absence::ZeroGasSpeed;
    if (input.ShipMass == 0.0f) return Absence::MassRatioNotPositive;
    if (count <= 0 || input.PortionMass == 0.0f) return std::nullopt;
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    // (a − n)/a > 0 keeps every a − k, k <= n, on a's side of zero.
    if (!((a - static_cast<long double>(count)) / a > 0)) return Absence::MassRatioNotPositive;
    return std::nullopt;
}

}  // namespace

ModelError ExplainModelError(const EjectionInput& input, std::int64_t count) {
    ModelError error;
    if (const std::optional<Absence> why = WhyNoSums(input, count)) {
        const auto none = Missing<double>(*why);
        return ModelError{none, none, none, none, none, none, none};
    }
    const long double startSpeed = input.StartSpeed;
    if (count <= 0 || input.PortionMass == 0.0f) {
        // The ship never changed: every speed is V0, every difference zero.
        const auto start = FiniteOrMissing(startSpeed);
        const auto zero = Present(0.0);
        return ModelError{start, start, start, zero, zero, Missing<double>(Absence::NoSpeedGain), zero};
    }
    const long double gasSpeed = input.GasSpeed;
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const auto n = static_cast<long double>(count);
    const long double rest = a - n;  // M/m
    // Σ 1/(a − k) over k < n, and ln(M0/M) = ln(1 + n/(a − n)), which keeps
    // its digits for a few ejections from a big ship.
    const long double before = ClosedReciprocalSum(a, count);
    const long double logarithm = std::log1p(n / rest);
    // Σ 1/(a − k) over 1 <= k <= n: the same terms one step on. The two
    // sums differ by 1/(a − n) − 1/a = n/(a·(a − n)), formed without a
    // difference.
    const long double width = n / (a * rest);
    error.ContinuousSpeed = FiniteOrMissing(startSpeed + gasSpeed * logarithm);
    error.BeforeThrowSpeed = FiniteOrMissing(startSpeed + gasSpeed * before);
    error.AfterThrowSpeed = FiniteOrMissing(startSpeed + gasSpeed * (before + width));
    const long double shortfall = gasSpeed * (logarithm - before);
    const long double estimate = gasSpeed * width / 2;
    error.MeasuredShortfall = FiniteOrMissing(shortfall);
    error.EstimatedShortfall = FiniteOrMissing(estimate);
    error.AfterThrowExcess = FiniteOrMissing(gasSpeed * width - shortfall);
    error.EstimateRatio = shortfall == 0 ? Missing<double>(Absence::NoSpeedGain)
                                         : FiniteOrMissing(estimate / shortfall);
    return error;
}

Quantity<double> HalvedPortionCombinationGap(const EjectionInput& input, std::int64_t count) {
    if (const std::optional<Absence> why = WhyNoSums(input, count)) return Missing<double>(*why);
    if (count <= 0 || input.PortionMass == 0.0f) return Present(0.0);
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const auto n = static_cast<long double>(count);
    // 2·V(m/2) − V(m) = V0 + u·(2·Σ_{j<2n} 1/(2a − j) − Σ_{k<n} 1/(a − k)),
    // and the even terms of the first sum cancel the second: what is left is
    // Σ_{k<n} 1/(a − k − 1/2), each gain against the ship halfway through
    // its throw. One sum from the closed form, beside ln(M0/M).
    const long double midway = ClosedReciprocalSum(a - 0.5L, count);
    return FiniteOrMissing(static_cast<long double>(input.GasSpeed) * (std::log1p(n / (a - n)) - midway));
}

}  // namespace zarvel
