// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/exact_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/continuous_model.h"

namespace zarvel {

using detail::AllFinite;
using detail::ClosedReciprocalSum;
using detail::Missing;
using detail::Present;

namespace {

// ψ(y + delta) − ψ(y) for y > 0 and a whole delta >= 0: the sum of 1/(y + j)
// for j = 0 … delta − 1, without adding them all up. Its terms are formed as
// differences, never as the difference of two values of ψ: a few ejections
// from a ship of 2^30 portions add up to some 10^-9, where ψ is 21 at either end.
long double DigammaStep(long double y, long double delta) {
    // Where y is small the expansion below would need many terms: the few
    // reciprocals of the smallest masses are added as they are. y + 1 and
    // y + delta are exact, since y is a − k for a whole k and a long double a.
    constexpr long double Lifted = 20.0L;
    long double direct = 0.0L;
    while (delta > 0 && y < Lifted) {
        direct += 1.0L / y;
        y += 1.0L;
        delta -= 1.0L;
    }
    if (delta == 0) return direct;
    const long double x = y + delta;
    // ψ(z) ~ ln z − 1/(2z) − Σ B2k/(2k·z^2k); from z = 20 on, the six terms
    // kept leave less than the next one, 1/(12·z^14) < 10^-19. So
    // ψ(x) − ψ(y) = ln(x/y) + (1/(2y) − 1/(2x)) + Σ B2k/(2k)·(y^−2k − x^−2k),
    // with y^−2k − x^−2k = (q − p)·Σ_{i<k} q^i·p^(k−1−i), p = 1/x², q = 1/y²,
    // and q − p = delta·(x + y)·p·q: no term loses digits to a subtraction.
    constexpr long double Coefficients[] = {1.0L / 12,   -1.0L / 120, 1.0L / 252,
                                            -1.0L / 240, 1.0L / 132,  -691.0L / 32760};
    const long double p = 1.0L / (x * x);
    const long double q = 1.0L / (y * y);
    const long double qMinusP = delta * (x + y) * p * q;
    long double series = 0.0L;
    long double powerSum = 1.0L;  // Σ_{i<k} q^i·p^(k−1−i), for k = 1
    long double pPower = p;       // p^k
    for (const long double coefficient : Coefficients) {
        series += coefficient * powerSum;
        powerSum = q * powerSum + pPower;
        pPower *= p;
    }
    return direct + (std::log1p(delta / y) + (delta / (2.0L * x * y) + qMinusP * series));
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

// The smallest N with V0 + Σ_{k<N} u·m/(M0 − k·m) > target for finite
// inputs, V0 <= target and u != 0, found on the closed form; nothing where
// exact arithmetic never gets there.
Quantity<std::int64_t> CountByClosedForm(const EjectionInput& input, float targetSpeed) {
    const auto never = [] { return Missing<std::int64_t>(Absence::NeverPasses); };
    if (input.PortionMass == 0.0f || input.ShipMass == 0.0f) return never();
    // With a = M0/m the gains are u/(a − k): while k < a they have u's sign,
    // past it the other one.
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const bool positiveBefore = input.GasSpeed > 0;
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
    // target − V0 is exact in double, as the loop compares it.
    const long double needed = static_cast<double>(targetSpeed) - static_cast<double>(input.StartSpeed);
    const long double gasSpeed = input.GasSpeed;
    const auto passes = [&](std::int64_t n) { return gasSpeed * ClosedReciprocalSum(a, n) > needed; };
    if (!passes(high)) return never();
    // The smallest n in [low, high] that passes: the sum rises over the range.
    std::int64_t lo = low;
    std::int64_t hi = high;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (passes(mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return Present(lo);
}

Quantity<double> FiniteOrMissing(double value) {
    return std::isfinite(value) ? Present(value) : Missing<double>(Absence::NotFinite);
}

}  // namespace

namespace detail {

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

}  // namespace detail

Quantity<double> ExactSpeedAfter(const EjectionInput& input, std::int64_t count) {
    ExactSpeedRun run(input, count);
    run.Advance(count);
    return run.speed();
}

ExactSpeedRun::ExactSpeedRun(const EjectionInput& input, std::int64_t count)
    : input_(input), count_(count), sum_(input.StartSpeed) {
    if (!AllFinite(input)) speed_ = Missing<double>(Absence::NotFinite);
}

bool ExactSpeedRun::Advance(std::int64_t maxSteps) {
    if (speed_) return true;
    const ExactGains gains(input_);
    const std::int64_t end = count_ - next_ > maxSteps ? next_ + maxSteps : count_;
    for (; next_ < end; ++next_) {
        const std::optional<double> gain = gains.At(next_);
        if (!gain) {
            speed_ = Missing<double>(Absence::MassRatioNotPositive);
            return true;
        }
        sum_.Add(*gain);
    }
    if (next_ < count_) return false;
    speed_ = FiniteOrMissing(sum_.Value());
    return true;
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
    const auto missingAll = [](Absence why) {
        return ExactPass{Missing<std::int64_t>(why), Missing<double>(why), Missing<double>(why)};
    };
    if (!AllFinite(input) || !std::isfinite(targetSpeed)) return missingAll(Absence::NotFinite);
    const double startSpeed = input.StartSpeed;
    if (startSpeed > targetSpeed) return ExactPass{Present<std::int64_t>(0), Present(startSpeed), Present(0.0)};
    if (input.GasSpeed == 0.0f) return missingAll(Absence::ZeroGasSpeed);
    const Quantity<std::int64_t> count = CountByClosedForm(input, targetSpeed);
    if (!count.Value) return missingAll(count.Why);
    // The sum and the logarithm both in terms of a = M0/m, in long double, so
    // that the small gap between them keeps its digits.
    const std::int64_t n = *count.Value;
    const auto wholeN = static_cast<long double>(n);
    const long double a = static_cast<long double>(input.ShipMass) / static_cast<long double>(input.PortionMass);
    const long double gasSpeed = input.GasSpeed;
    const long double h = ClosedReciprocalSum(a, n);
    ExactPass pass;
    pass.Count = count;
    pass.Speed = FiniteOrMissing(static_cast<double>(static_cast<long double>(startSpeed) + gasSpeed * h));
    // M0/(M0 − n·m) = 1 + n/(a − n), with a − n the mass the sum ends at:
    // its logarithm keeps its digits for a few ejections from a big ship too.
    const long double restOverA = (a - wholeN) / a;  // (M0 − n·m)/M0
    pass.Gap = restOverA > 0 ? FiniteOrMissing(static_cast<double>(gasSpeed * (std::log1p(wholeN / (a - wholeN)) - h)))
                             : Missing<double>(Absence::MassRatioNotPositive);
    return pass;
}

}  // namespace zarvel
