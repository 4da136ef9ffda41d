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

#include "calc/ejection.h"
#include "calc/rocket_comparison.h"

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

// The same sum from the closed form u·(ψ(a + 1) − ψ(a + 1 − count)) with
// a = M0/m, at the cost of a few logarithms whatever the count; where a mass
// before an ejection is zero the sum does not exist. For counts a loop cannot
// afford (m/2^20 needs some 10^9 ejections).
Quantity<double> ExactSpeedByClosedForm(const EjectionInput& input, std::int64_t count);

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

// The exact pass of the input; a count near 10^9 costs no more than one of a
// thousand, since past a few million ejections it comes from the closed form.
ExactPass PassInExactArithmetic(const EjectionInput& input, float targetSpeed);

}  // namespace zarvel
