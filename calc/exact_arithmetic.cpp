// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/exact_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "calc/continuous_model.h"
#include "calc/refusal.h"

namespace zarvel {

using detail::AllFinite;
using detail::Missing;
using detail::Present;

namespace {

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
// split where a − k changes sign, each piece from the digamma function.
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

}  // namespace

// The smallest N with V0 + Σ_{k<N} u·m/(M0 − k·m) > target, inputs finite,
// V0 <= target, u != 0: the closed form finds it, or where it is near
// enough for a loop, narrows it down for the gains added one by one.
ExactPassRun::CountPlan ExactPassRun::PlanCount(const EjectionInput& input, float targetSpeed) {
    const double startMass = input.ShipMass;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;
    const auto never = [] { return CountPlan{CountedPass{Missing<std::int64_t>(Absence::NeverPasses), {}}}; };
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
    CountPlan plan;
    plan.estimate = lo;
    plan.low = low;
    plan.needed = needed;
    // Near the edge the closed form may be off by a rounding: where a loop
    // can afford it, the exact gains are added one by one instead.
    if (plan.estimate <= DirectSumLimit) plan.until = std::min(DirectSumLimit, plan.estimate + 1024);
    return plan;
}

namespace {

Quantity<double> FiniteOrMissing(double value) {
    return std::isfinite(value) ? Present(value) : Missing<double>(Absence::NotFinite);
}

}  // namespace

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

ExactPassRun::ExactPassRun(const EjectionInput& input, float targetSpeed) : input_(input) {
    const double startSpeed = input.StartSpeed;
    const auto missingAll = [&](Absence why) {
        ExactPass pass;
        pass.Count = Missing<std::int64_t>(why);
        pass.Speed = Missing<double>(why);
        pass.Gap = Missing<double>(why);
        pass_ = pass;
    };
    if (!AllFinite(input) || !std::isfinite(targetSpeed)) {
        missingAll(Absence::NotFinite);
        return;
    }
    if (startSpeed > targetSpeed) {
        pass_ = ExactPass{Present<std::int64_t>(0), Present(startSpeed), Present(0.0)};
        return;
    }
    if (input.GasSpeed == 0.0f) {
        missingAll(Absence::ZeroGasSpeed);
        return;
    }
    plan_ = PlanCount(input, targetSpeed);
    if (plan_.decided) {
        Finish(*plan_.decided);
    } else if (plan_.until == 0) {
        Finish({Present<std::int64_t>(plan_.estimate), {}});
    }
}

bool ExactPassRun::Advance(std::int64_t maxSteps) {
    if (pass_) return true;
    const ExactGains gains(input_);
    for (std::int64_t steps = 0; steps < maxSteps && next_ < plan_.until; ++steps, ++next_) {
        const std::optional<double> gain = gains.At(next_);
        if (!gain) {
            Finish({Missing<std::int64_t>(Absence::NeverPasses), {}});
            return true;
        }
        sum_.Add(*gain);
        if (next_ + 1 >= plan_.low && sum_.Value() > plan_.needed) {
            Finish({Present<std::int64_t>(next_ + 1), sum_.Value()});
            return true;
        }
    }
    if (next_ < plan_.until) return false;
    Finish({Present<std::int64_t>(plan_.estimate), {}});
    return true;
}

void ExactPassRun::Finish(const CountedPass& counted) {
    ExactPass pass;
    pass.Count = counted.count;
    if (!counted.count.Value) {
        pass.Speed = Missing<double>(counted.count.Why);
        pass.Gap = Missing<double>(counted.count.Why);
        pass_ = pass;
        return;
    }
    const std::int64_t n = *counted.count.Value;
    const double startSpeed = input_.StartSpeed;
    const double gasSpeed = input_.GasSpeed;
    if (counted.directGain) {
        // The count came from the loop: its sum is at hand, and n·m (n < 2^27)
        // is exact in double.
        pass.Speed = FiniteOrMissing(startSpeed + *counted.directGain);
        const double exactMass = static_cast<double>(input_.ShipMass) -
                                 static_cast<double>(n) * static_cast<double>(input_.PortionMass);
        const double ratio = static_cast<double>(input_.ShipMass) / exactMass;
        pass.Gap = ratio > 0 ? FiniteOrMissing(gasSpeed * std::log(ratio) - *counted.directGain)
                             : Missing<double>(Absence::MassRatioNotPositive);
    } else {
        // Past the loop's reach: both the sum and the logarithm in terms of
        // a = M0/m, in long double, so that the small gap keeps its digits.
        const long double a = static_cast<long double>(input_.ShipMass) / static_cast<long double>(input_.PortionMass);
        const long double h = ClosedReciprocalSum(a, n);
        pass.Speed = FiniteOrMissing(static_cast<double>(static_cast<long double>(startSpeed) +
                                                         static_cast<long double>(gasSpeed) * h));
        const long double rest = 1.0L - static_cast<long double>(n) / a;  // (M0 − n·m)/M0
        pass.Gap = rest > 0 ? FiniteOrMissing(static_cast<double>(static_cast<long double>(gasSpeed) *
                                                                  (-std::log(rest) - h)))
                            : Missing<double>(Absence::MassRatioNotPositive);
    }
    pass_ = pass;
}

ExactPass ExactPassRun::pass() const {
    if (!pass_) detail::Refuse<std::logic_error>("ExactPassRun::pass: the count is not decided yet");
    return *pass_;
}

ExactPass PassInExactArithmetic(const EjectionInput& input, float targetSpeed) {
    ExactPassRun run(input, targetSpeed);
    run.Advance(std::numeric_limits<std::int64_t>::max());
    return run.pass();
}

}  // namespace zarvel
