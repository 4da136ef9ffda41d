// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How large the discrete model's error is and why, in exact arithmetic on
// the single inputs: the model adds each gain u·m/M against the ship before
// the throw, a second classroom rule adds u·m/(M − m) against the ship after
// it, and since m/M < ln(M/(M − m)) < m/(M − m) at every step the rocket
// equation lies between the two sums. The model's shortfall is close to
// u·m/2·(1/M − 1/M0), half the distance between the rules; and two runs, with
// m and with m/2, together give 2·V(m/2) − V(m), whose first-order error
// cancels. Every sum from the closed form, so that a run of 30 million
// ejections costs a few logarithms. Plain C++ with no Qt.
#pragma once

#include <cstdint>

#include "calc/ejection.h"
#include "calc/quantity.h"

namespace zarvel {

// A run's n ejections of m from M0 set beside the rocket equation at the
// exact mass M = M0 − n·m they end at.
struct ModelError {
    // V0 + u·ln(M0/M).
    Quantity<double> ContinuousSpeed;
    // V0 + Σ u·m/(M0 − k·m), k = 0 … n − 1: each gain against the ship
    // before the throw, as the program counts it.
    Quantity<double> BeforeThrowSpeed;
    // V0 + Σ u·m/(M0 − (k + 1)·m): each gain against the ship after it.
    Quantity<double> AfterThrowSpeed;
    // ContinuousSpeed − BeforeThrowSpeed, worked out as u·(ln(M0/M) − Σ)
    // so that the small difference keeps its digits.
    Quantity<double> MeasuredShortfall;
    // u·m/2·(1/M − 1/M0): the first term of the shortfall, exactly half of
    // AfterThrowSpeed − BeforeThrowSpeed.
    Quantity<double> EstimatedShortfall;
    // EstimatedShortfall / MeasuredShortfall: about 1 + m/6·(1/M + 1/M0),
    // so near 1 while the portion is small beside the ship.
    Quantity<double> EstimateRatio;
    // AfterThrowSpeed − ContinuousSpeed.
    Quantity<double> AfterThrowExcess;
};

// The error of `count` (>= 0) ejections of the input. Where a mass on the way
// is zero or changes sign, no sum exists; with no ejection, or a portion of
// zero, every speed is V0 and no ratio exists.
ModelError ExplainModelError(const EjectionInput& input, std::int64_t count);

// The rocket equation at M0 − n·m minus 2·V(m/2) − V(m), where V(m) is the
// exact speed after n ejections of m and V(m/2) that after 2n of m/2, both
// ending at the same mass: the error left once the first-order error cancels,
// which falls with the square of the portion. The combination is the sum of
// the gains u·m/(M − m/2), each against the ship halfway through its throw.
Quantity<double> HalvedPortionCombinationGap(const EjectionInput& input, std::int64_t count);

}  // namespace zarvel
