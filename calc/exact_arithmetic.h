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

// The same pass in slices, for a caller that must be able to stop: below
// some 67 million ejections the count is settled by adding the gains one by
// one, which takes a tenth of a second and more. However it is cut, the pass
// is bit for bit PassInExactArithmetic's.
class ExactPassRun {
public:
    // Works out the closed form's estimate: a few microseconds.
    ExactPassRun(const EjectionInput& input, float targetSpeed);

    // Adds up to `maxSteps` (>= 0) more gains; true once the pass is known.
    bool Advance(std::int64_t maxSteps);
    bool Done() const { return pass_.has_value(); }
    // The pass, once Done().
    ExactPass pass() const;

private:
    // The exact count, and the sum of its gains where they were added one by one.
    struct CountedPass {
        Quantity<std::int64_t> count;
        std::optional<double> directGain;  // Σ u·m/(M0 − k·m) over the count, without V0
    };
    // How the count is settled: at once, or by the gains 0 … until − 1.
    struct CountPlan {
        std::optional<CountedPass> decided;
        std::int64_t low = 1;       // the first count that can pass
        std::int64_t estimate = 0;  // the closed form's count
        std::int64_t until = 0;     // the gains to add one by one, 0 for none
        double needed = 0;          // target − V0
    };
    static CountPlan PlanCount(const EjectionInput& input, float targetSpeed);
    void Finish(const CountedPass& counted);

    EjectionInput input_;
    CountPlan plan_;
    std::int64_t next_ = 0;  // the next gain to add
    CompensatedSum sum_;
    std::optional<ExactPass> pass_;
};

}  // namespace zarvel
