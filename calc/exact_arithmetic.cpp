// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/exact_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/continuous_model.h"

namespace zarvel {

using detail::Missing;
using detail::Present;

namespace {

bool AllFinite(const EjectionInput& input) {
    return std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) &&
           std::isfinite(input.PortionMass) && std::isfinite(input.GasSpeed);
}

// ψ(y + delta) − ψ(y) for y > 0, delta >= 0: the sum of 1/(y + k) for
// k = 0 … delta − 1 when delta is a whole number, without adding them up.
long double DigammaStep(long double y, long double delta) {
    long double result = 0.0L;
    long double x = y + delta;
    // ψ(z) = ψ(z + 1) − 1/z lifts both arguments into the range where the
    // asymptotic series converges fast.
    constexpr long double Lifted = 20.0L;
    while (y < Lifted) {
        result += 1.0L / y;
        y += 1.0L;
        if (x < Lifted) {
            result -= 1.0L / x;
            x += 1.0L;
        }
    }
    while (x < Lifted) {
        result -= 1.0L / x;
        x += 1.0L;
    }
    // ψ(z) ~ ln z − 1/(2z) − Σ B2k / (2k z^2k)
    const auto tail = [](long double z) {
        const long double z2 = 1.0L / (z * z);
        return -0.5L / z -
               z2 * (1.0L / 12 - z2 * (1.0L / 120 - z2 * (1.0L / 252 - z2 * (1.0L / 240 - z2 * (1.0L / 132)))));
    };
    result += std::log1p((x - y) / y) + tail(x) - tail(y);
    return result;
}

// Σ 1/(a − k) for k = from … to − 1, where a − k keeps one sign over the range.
long double ReciprocalSum(long double a, std::int64_t from, std::int64_t to) {
    if (to <= from) return 0.0L;
    const auto count = static_cast<long double>(to - from);
    if (a - static_cast<long double>(to - 1) > 0) {
        // Σ 1/(a − k) = Σ_{j} 1/(a − to + 1 + j), j = 0 … count − 1
        return DigammaStep(a - static_cast<long double>(to - 1), count);
    }
    // a − k < 0: −Σ 1/(k − a)
    return -DigammaStep(static_cast<long double>(from) - a, count);
}

// Counts beyond this are taken as never passing.
constexpr std::int64_t CountCeiling = std::int64_t{1} << 62;

// Σ 1/(a − k), k = 0 … n − 1, for a = M0/m != 0 and no k with a − k = 0:
// split where a − k changes sign, each part from the digamma function.
long double ClosedReciprocalSum(long double a, std::int64_t n) {
    if (a > 0) {
        const long double ceilA = std::ceil(a);
        if (ceilA < static_cast<long double>(n)) {
            const auto crossing = static_cast<std::int64_t>(ceilA);
            return ReciprocalSum(a, 0, crossing) + ReciprocalSum(a, crossing, n);
        }
    }
    return ReciprocalSum(a, 0, n);
}

// The gains of the same ejections in exact arithmetic on the single inputs,
// u·m/(M0 − k·m): u·m of two singles and k·m (k < 2^29) are exact in double,
// so the mass before ejection k is one rounding away.
class ExactGains {
public:
    explicit ExactGains(const EjectionInput& input)
        : product_(static_cast<double>(input.GasSpeed) * input.PortionMass),
          startMass_(input.ShipMass),
          portion_(input.PortionMass) {}

    // The gain of ejection k, or nothing when the mass before it is zero.
    std::optional<double> At(std::int64_t k) const {
        const double massBefore = startMass_ - static_cast<double>(k) * portion_;
        if (massBefore == 0.0) return std::nullopt;
        return product_ / massBefore;
    }

private:
    double product_;
    double startMass_;
    double portion_;
};

// Past this many ejections the exact count comes from the closed form alone.
constexpr std::int64_t DirectSumLimit = std::int64_t{1} << 26;

// The exact count, and the sum of its gains where they were added one by one.
struct CountedPass {
    Quantity<std::int64_t> count;
    std::optional<double> directGain;  // Σ u·m/(M0 − k·m) over the count, without V0
};

// The smallest N with V0 + Σ_{k<N} u·m/(M0 − k·m) > target, inputs finite,
// V0 <= target, u != 0.
CountedPass ExactCountToPass(const EjectionInput& input, float targetSpeed) {
    const double startMass = input.ShipMass;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;
    const auto never = [] { return CountedPass{Missing<std::int64_t>(Absence::NeverPasses), std::nullopt}; };
    if (portion == 0.0 || startMass == 0.0) return never();
    const double needed = static_cast<double>(targetSpeed) - static_cast<double>(input.StartSpeed);
    // With a = M0/m the gains are u/(a − k): while k < a they have u's sign,
    // past it the other one.
    const long double a = static_cast<long double>(startMass) / static_cast<long double>(portion);
    const bool positiveBefore = gasSpeed > 0;
    if (a < 0 && positiveBefore) return never();  // every gain negative
    // The first ejection whose mass before it has left M0's side of zero.
    std::int64_t crossing = CountCeiling;
    bool hitsZero = false;
    if (a > 0) {
        const long double ceilA = std::ceil(a);
        if (ceilA < static_cast<long double>(CountCeiling)) {
            crossing = static_cast<std::int64_t>(ceilA);
            hitsZero = ceilA == a;
        }
    }
    // The range of N in which the sum rises and can pass the target.
    std::int64_t low = 1;
    std::int64_t high = CountCeiling;
    if (a > 0 && positiveBefore) {
        high = crossing;  // after it every gain is negative
    } else if (a > 0) {
        if (hitsZero) return never();  // the mass runs out exactly
        low = crossing + 1;            // falling until then
    }
    const auto closedSum = [&](std::int64_t n) -> long double {
        long double h;
        if (a > 0 && n > crossing) {
            h = ReciprocalSum(a, 0, crossing) + ReciprocalSum(a, crossing, n);
        } else {
            h = ReciprocalSum(a, 0, n);
        }
        return static_cast<long double>(gasSpeed) * h;
    };
    const long double target = needed;
    if (!(closedSum(high) > target)) return never();
    // Smallest n in [low, high] with closedSum(n) > target.
    std::int64_t lo = low;
    std::int64_t hi = high;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (closedSum(mid) > target) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    std::int64_t estimate = lo;
    if (estimate <= DirectSumLimit) {
        // Near the edge the closed form may be off by a rounding: add the
        // exact gains one by one instead.
        const ExactGains gains(input);
        CompensatedSum sum;
        const std::int64_t until = std::min(DirectSumLimit, estimate + 1024);
        for (std::int64_t k = 0; k < until; ++k) {
            const std::optional<double> gain = gains.At(k);
            if (!gain) return never();
            sum.Add(*gain);
            if (k + 1 >= low && sum.Value() > needed) return {Present<std::int64_t>(k + 1), sum.Value()};
        }
    }
    return {Present<std::int64_t>(estimate), std::nullopt};
}

Quantity<double> FiniteOrMissing(double value) {
    return std::isfinite(value) ? Present(value) : Missing<double>(Absence::NotFinite);
}

}  // namespace

Quantity<double> ExactSpeedAfter(const EjectionInput& input, std::int64_t count) {
    if (!AllFinite(input)) return Missing<double>(Absence::NotFinite);
    const ExactGains gains(input);
    CompensatedSum sum(input.StartSpeed);
    for (std::int64_t k = 0; k < count; ++k) {
        const std::optional<double> gain = gains.At(k);
        if (!gain) return Missing<double>(Absence::MassRatioNotPositive);
        sum.Add(*gain);
    }
    return FiniteOrMissing(sum.Value());
}

Quantity<double> ExactSpeedByClosedForm(const EjectionInput& input, std::int64_t count) {
    if (!AllFinite(input)) return Missing<double>(Absence::NotFinite);
    if (count <= 0) return Present<double>(input.StartSpeed);
    if (input.ShipMass == 0.0f) return Missing<double>(Absence::MassRatioNotPositive);
    if (input.PortionMass == 0.0f || input.GasSpeed == 0.0f) return Present<double>(input.StartSpeed);
    // Two singles divide exactly in long double whenever the quotient is a
    // whole number, so a mass of exactly zero is seen as the loop sees it.
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    if (a >= 0 && a == std::floor(a) && a < static_cast<long double>(count)) {
        return Missing<double>(Absence::MassRatioNotPositive);
    }
    const long double speed = static_cast<long double>(input.StartSpeed) +
                              static_cast<long double>(input.GasSpeed) * ClosedReciprocalSum(a, count);
    return FiniteOrMissing(static_cast<double>(speed));
}

ExactPass PassInExactArithmetic(const EjectionInput& input, float targetSpeed) {
    ExactPass pass;
    const double startSpeed = input.StartSpeed;
    const auto missingAll = [&](Absence why) {
        pass.Count = Missing<std::int64_t>(why);
        pass.Speed = Missing<double>(why);
        pass.Gap = Missing<double>(why);
        return pass;
    };
    if (!AllFinite(input) || !std::isfinite(targetSpeed)) return missingAll(Absence::NotFinite);
    if (startSpeed > targetSpeed) {
        pass.Count = Present<std::int64_t>(0);
        pass.Speed = Present(startSpeed);
        pass.Gap = Present(0.0);
        return pass;
    }
    if (input.GasSpeed == 0.0f) return missingAll(Absence::ZeroGasSpeed);
    const CountedPass counted = ExactCountToPass(input, targetSpeed);
    pass.Count = counted.count;
    if (!counted.count.Value) return missingAll(counted.count.Why);
    const std::int64_t n = *counted.count.Value;
    const double gasSpeed = input.GasSpeed;
    if (counted.directGain) {
        // The count came from the loop: its sum is at hand, and n·m (n < 2^27)
        // is exact in double.
        pass.Speed = FiniteOrMissing(startSpeed + *counted.directGain);
        const double exactMass = static_cast<double>(input.ShipMass) -
                                 static_cast<double>(n) * static_cast<double>(input.PortionMass);
        const double ratio = static_cast<double>(input.ShipMass) / exactMass;
        pass.Gap = ratio > 0 ? FiniteOrMissing(gasSpeed * std::log(ratio) - *counted.directGain)
                             : Missing<double>(Absence::MassRatioNotPositive);
        return pass;
    }
    // Past the loop's reach: both the sum and the logarithm in terms of
    // a = M0/m, in long double, so that the small gap keeps its digits.
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const long double h = ClosedReciprocalSum(a, n);
    pass.Speed = FiniteOrMissing(static_cast<double>(static_cast<long double>(startSpeed) +
                                                     static_cast<long double>(gasSpeed) * h));
    const long double rest = 1.0L - static_cast<long double>(n) / a;  // (M0 − n·m)/M0
    pass.Gap = rest > 0 ? FiniteOrMissing(static_cast<double>(static_cast<long double>(gasSpeed) *
                                                              (-std::log(rest) - h)))
                        : Missing<double>(Absence::MassRatioNotPositive);
    return pass;
}

}  // namespace zarvel
