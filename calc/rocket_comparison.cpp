// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/rocket_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/continuous_model.h"

namespace zarvel {

using detail::ContinuousModel;
using detail::Missing;
using detail::Present;

namespace {

bool AllFinite(const EjectionInput& input) {
    return std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) &&
           std::isfinite(input.PortionMass) && std::isfinite(input.GasSpeed);
}

// Adds up doubles with the rounding error of each addition carried along
// (Neumaier's variant of Kahan's summation): the error stays near one
// rounding of the total whatever the number of terms.
class CompensatedSum {
public:
    explicit CompensatedSum(double start = 0.0) : sum_(start) {}
    void Add(double term) {
        const double t = sum_ + term;
        if (std::abs(sum_) >= std::abs(term)) {
            compensation_ += (sum_ - t) + term;
        } else {
            compensation_ += (term - t) + sum_;
        }
        sum_ = t;
    }
    double Value() const { return sum_ + compensation_; }

private:
    double sum_;
    double compensation_ = 0.0;
};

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
// Counts beyond this are taken as never passing.
constexpr std::int64_t CountCeiling = std::int64_t{1} << 62;

// The smallest N with V0 + Σ_{k<N} u·m/(M0 − k·m) > target, inputs finite,
// V0 <= target, u != 0.
Quantity<std::int64_t> ExactCountToPass(const EjectionInput& input, float targetSpeed) {
    const double startMass = input.ShipMass;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;
    if (portion == 0.0 || startMass == 0.0) return Missing<std::int64_t>(Absence::NeverPasses);
    const double needed = static_cast<double>(targetSpeed) - static_cast<double>(input.StartSpeed);
    // With a = M0/m the gains are u/(a − k): while k < a they have u's sign,
    // past it the other one.
    const long double a = static_cast<long double>(startMass) / static_cast<long double>(portion);
    const bool positiveBefore = gasSpeed > 0;
    if (a < 0 && positiveBefore) return Missing<std::int64_t>(Absence::NeverPasses);  // every gain negative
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
        if (hitsZero) return Missing<std::int64_t>(Absence::NeverPasses);  // the mass runs out exactly
        low = crossing + 1;                                                // falling until then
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
    if (!(closedSum(high) > target)) return Missing<std::int64_t>(Absence::NeverPasses);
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
            if (!gain) return Missing<std::int64_t>(Absence::NeverPasses);
            sum.Add(*gain);
            if (k + 1 >= low && sum.Value() > needed) return Present<std::int64_t>(k + 1);
        }
    }
    return Present<std::int64_t>(estimate);
}

}  // namespace

Quantity<double> ContinuousSpeedAt(const EjectionInput& input, float mass) {
    return ContinuousModel(input).SpeedAt(mass);
}

Quantity<double> ContinuousGapAt(const EjectionInput& input, float mass, float speed) {
    const ContinuousModel model(input);
    const Quantity<double> continuous = model.SpeedAt(mass);
    if (!continuous.Value) return continuous;
    if (!std::isfinite(speed)) return Missing<double>(Absence::NotFinite);
    double gap = 0;
    model.GapAt(mass, speed, gap);
    return Present(gap);
}

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome) {
    RocketComparison c;
    const EjectionResult& state = outcome.state;
    const bool finite = AllFinite(input) && std::isfinite(targetSpeed);
    const double startMass = input.ShipMass;
    const double startSpeed = input.StartSpeed;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;

    c.ContinuousSpeed = ContinuousSpeedAt(input, state.ShipMass);

    // The same ejections, exactly.
    if (!AllFinite(input)) {
        c.ExactSpeed = Missing<double>(Absence::NotFinite);
    } else {
        const ExactGains gains(input);
        CompensatedSum sum(startSpeed);
        bool zeroMass = false;
        for (std::int64_t k = 0; k < state.EjectionCount; ++k) {
            const std::optional<double> gain = gains.At(k);
            if (!gain) {
                zeroMass = true;
                break;
            }
            sum.Add(*gain);
        }
        const double value = sum.Value();
        if (zeroMass) {
            c.ExactSpeed = Missing<double>(Absence::MassRatioNotPositive);
        } else if (!std::isfinite(value)) {
            c.ExactSpeed = Missing<double>(Absence::NotFinite);
        } else {
            c.ExactSpeed = Present(value);
        }
    }

    if (!finite) {
        c.ExactCount = Missing<std::int64_t>(Absence::NotFinite);
    } else if (startSpeed > targetSpeed) {
        c.ExactCount = Present<std::int64_t>(0);
    } else if (gasSpeed == 0.0) {
        c.ExactCount = Missing<std::int64_t>(Absence::ZeroGasSpeed);
    } else {
        c.ExactCount = ExactCountToPass(input, targetSpeed);
    }

    // Where the continuous ship passes the target.
    if (!finite) {
        c.ContinuousTargetMass = Missing<double>(Absence::NotFinite);
    } else if (startSpeed > targetSpeed) {
        c.ContinuousTargetMass = Missing<double>(Absence::StartAboveTarget);
    } else if (gasSpeed == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::ZeroGasSpeed);
    } else if (startMass == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::MassRatioNotPositive);
    } else {
        const double mass = startMass * std::exp(-(static_cast<double>(targetSpeed) - startSpeed) / gasSpeed);
        c.ContinuousTargetMass = std::isfinite(mass) ? Present(mass) : Missing<double>(Absence::NotFinite);
    }
    if (!c.ContinuousTargetMass.Value) {
        c.ContinuousPortions = Missing<double>(c.ContinuousTargetMass.Why);
    } else {
        const double portions = (startMass - *c.ContinuousTargetMass.Value) / portion;
        c.ContinuousPortions = std::isfinite(portions) ? Present(portions) : Missing<double>(Absence::NotFinite);
    }

    // The gap at the final mass.
    c.Gap = ContinuousGapAt(input, state.ShipMass, state.Speed);
    if (!c.Gap.Value) {
        c.GapPercent = Missing<double>(c.Gap.Why);
    } else if (gasSpeed == 0.0) {
        c.GapPercent = Missing<double>(Absence::ZeroGasSpeed);
    } else {
        const double gain = *c.ContinuousSpeed.Value - startSpeed;
        if (gain == 0.0) {
            c.GapPercent = Missing<double>(Absence::NoSpeedGain);
        } else {
            const double percent = 100.0 * *c.Gap.Value / gain;
            c.GapPercent = std::isfinite(percent) ? Present(percent) : Missing<double>(Absence::NotFinite);
        }
    }
    return c;
}

}  // namespace zarvel
