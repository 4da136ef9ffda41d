// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The same ejections in exact arithmetic on the single inputs: the gains
// u·m/(M0 − k·m) added up without the single-precision rounding of the state,
// the count that passes the target that way, and its gap to the rocket
// equation. What halves with the portion is this gap, not the program's.
// Plain C++ with no Qt.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/ejection.h"
#include "calc/quantity.h"

namespace zarvel {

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

// V0 + Σ u·m/(M0 − k·m), k = 0 … count − 1, added one by one: what the
// comparison puts beside the program's own ejections.
Quantity<double> ExactSpeedAfter(const EjectionInput& input, std::int64_t count);

// The same sum in slices, for a caller with no thread to spare: 30 million
// gains take a tenth of a second. However it is cut, the sum is bit for bit
// ExactSpeedAfter's.
class ExactSpeedRun {
public:
    ExactSpeedRun(const EjectionInput& input, std::int64_t count);

    // Adds up to `maxSteps` (>= 0) more gains; true once the sum is known.
    bool Advance(std::int64_t maxSteps);
    bool Done() const { return speed_.has_value(); }
    // The sum, once Done().
    Quantity<double> speed() const { return *speed_; }

private:
    EjectionInput input_;
    std::int64_t count_;
    std::int64_t next_ = 0;  // the next gain to add
    CompensatedSum sum_;
    std::optional<Quantity<double>> speed_;
};

// The same sum from the closed form u·(ψ(a + 1) − ψ(a + 1 − count)) with
// a = M0/m, at the cost of a few logarithms whatever the count; where a mass
// before an ejection is zero the sum does not exist. Within 1e-13 of the
// loop's sum for every count, small ones included.
Quantity<double> ExactSpeedByClosedForm(const EjectionInput& input, std::int64_t count);

namespace detail {
// Σ 1/(a − k), k = 0 … n − 1, for a = M0/m != 0 and no k with a − k = 0,
// split where a − k changes sign, each piece a difference of the digamma
// function: u times it is the sum of the gains, at the cost of a few
// logarithms whatever n. The comparison's error rows take their sums from here.
long double ClosedReciprocalSum(long double a, std::int64_t n);
}  // namespace detail

// The ship in exact arithmetic, run until it passes the target.
struct ExactPass {
    // The ejections it needs, …
    Quantity<std::int64_t> Count;
    // … its speed after them, V0 + Σ u·m/(M0 − k·m), …
    Quantity<double> Speed;
    // … and the continuous speed at the exact mass M0 − n·m minus that speed,
    // u·ln(M0/(M0 − n·m)) + V0 − Speed: the cost of the portions alone.
    Quantity<double> Gap;
};

// The exact pass of the input, all three from the closed form: the count is
// the first the closed form sees past the target, found by halving the range
// in which the sum rises, so that a count near 10^9 costs no more than one of
// ten (some sixty evaluations of a few logarithms each). The speed and the gap
// are within 1e-13 of the speed of what adding the gains one by one gives.
ExactPass PassInExactArithmetic(const EjectionInput& input, float targetSpeed);

}  // namespace zarvel
