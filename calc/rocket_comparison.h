// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run beside the rocket equation V = V0 + u·ln(M0/M): the continuous speed
// and gap at a state, and the whole comparison of a run's final state, in
// double precision. Plain C++ with no Qt.
#pragma once

#include <cstdint>

#include "calc/ejection.h"
#include "calc/model_error.h"
#include "calc/quantity.h"

namespace zarvel {

// The run that ended at the outcome's state beside the rocket equation, in
// double precision.
struct RocketComparison {
    // V0 + u·ln(M0/M) at the final mass M.
    Quantity<double> ContinuousSpeed;
    // The same ejections in exact arithmetic on the single inputs:
    // V0 + Σ u·m/(M0 − k·m), k = 0 … n−1.
    Quantity<double> ExactSpeed;
    // The ejections exact arithmetic needs to pass the target.
    Quantity<std::int64_t> ExactCount;
    // Where the continuous ship passes the target: M0·exp(−(target − V0)/u) …
    Quantity<double> ContinuousTargetMass;
    // … and the portions that is, (M0 − that mass)/m.
    Quantity<double> ContinuousPortions;
    // Continuous minus the program's speed at the final mass, m/s, and in
    // percent of the continuous speed gain (continuous speed − V0).
    Quantity<double> Gap;
    Quantity<double> GapPercent;
    // The run's ejections between the two classroom rules, and the model's
    // shortfall measured and estimated, at the exact mass M0 − n·m.
    ModelError Error;
};

// How much of the comparison speaks for a run.
enum class ComparisonScope {
    Whole,         // every value applies
    NoContinuous,  // the final mass is zero or negative: the rocket equation does not apply
    Nothing,       // the run faulted at its first ejection: there is nothing to compare
};

// Where a run's comparison applies: a run that faults before its first
// ejection has nothing to compare, and a ship that ends with zero or negative
// mass has no continuous counterpart.
ComparisonScope ComparisonScopeOf(const EjectionOutcome& outcome);

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome);

// The same comparison with its two long sums already done: the exact speed
// after the run's ejections (ExactSpeedAfter) and the exact count
// (PassInExactArithmetic), for a caller that does them in slices.
RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome, const Quantity<double>& exactSpeed,
                                           const Quantity<std::int64_t>& exactCount);

// The continuous speed V0 + u·ln(M0/M) at mass M, where it exists.
Quantity<double> ContinuousSpeedAt(const EjectionInput& input, float mass);

// The gap at a state: the continuous speed at its mass minus its speed,
// worked out as (V0 − V) + u·ln(M0/M), which keeps the digits that the
// difference of two large speeds would lose. The decimated series, the
// comparison and the convergence rows all give exactly this number.
Quantity<double> ContinuousGapAt(const EjectionInput& input, float mass, float speed);

}  // namespace zarvel
