// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/rocket_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/continuous_model.h"
#include "calc/exact_arithmetic.h"

namespace zarvel {

using detail::AllFinite;
using detail::ContinuousModel;
using detail::Missing;
using detail::Present;

namespace {}  // namespace

// Builds the model for a single answer. When the continuous speed does not exist at this mass, the
// result carries the reason instead of a number.
Quantity<double> ContinuousSpeedAt(const EjectionInput& input, float mass) {
    return ContinuousModel(input).SpeedAt(mass);
}

// The reasons for a missing gap are checked in order: those of the continuous speed first, then a
// program speed that is not finite. A gap is therefore present only where ContinuousSpeedAt gives
// a value for the same input and mass.
Quantity<double> ContinuousGapAt(const EjectionInput& input, float mass, float speed) {
    const ContinuousModel model(input);
    const Quantity<double> continuous = model.SpeedAt(mass);
    if (!continuous.Value) return continuous;
    if (!std::isfinite(speed)) return Missing<double>(Absence::NotFinite);
    double gap = 0;
    model.GapAt(mass, speed, gap);
    return Present(gap);
}

// A fault rules out the whole comparison only if no ejection was made; a run that faulted later is
// still compared at the state it reached.
ComparisonScope ComparisonScopeOf(const EjectionOutcome& outcome) {
    const EjectionResult& state = outcome.state;
    // A run that stops unchanged at once (a portion too small to matter) still
    // has its exact and continuous counterparts.
    if (outcome.fault && outcome.fault != CalcFault::TargetUnreachable && state.EjectionCount == 0) {
        return ComparisonScope::Nothing;
    }
    // The continuous speed takes ln(M0/M), which does not exist at a mass of zero or below.
    if (state.ShipMass <= 0.0f) return ComparisonScope::NoContinuous;
    return ComparisonScope::Whole;
}

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome) {
    // The exact speed is taken after the run's own number of ejections, while the exact count
    // depends on the input and the target alone.
    return CompareWithRocketEquation(input, targetSpeed, outcome, ExactSpeedAfter(input, outcome.state.EjectionCount),
                                     PassInExactArithmetic(input, targetSpeed).Count);
}

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome, const Quantity<double>& exactSpeed,
                                           const Quantity<std::int64_t>& exactCount) {
    RocketComparison c;
    const EjectionResult& state = outcome.state;
    const bool finite = AllFinite(input) && std::isfinite(targetSpeed);
    const double startMass = input.ShipMass;
    const double startSpeed = input.StartSpeed;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;

    c.ContinuousSpeed = ContinuousSpeedAt(input, state.ShipMass);

    // The same ejections, exactly, and the ejections exact arithmetic needs.
    c.ExactSpeed = exactSpeed;
    c.ExactCount = exactCount;

    // Where the continuous ship passes the target.
    if (!finite) {
        c.ContinuousTargetMass = Missing<double>(Absence::NotFinite);
    } else if (startSpeed > targetSpeed) {
        // A start equal to the target passes: the exponent below is then 0 and the mass is the
        // start mass.
        c.ContinuousTargetMass = Missing<double>(Absence::StartAboveTarget);
    } else if (gasSpeed == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::ZeroGasSpeed);
    } else if (startMass == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::MassRatioNotPositive);
    } else {
        // Solves V0 + u·ln(M0/M) = target for M. From rest with M0 = 1000, u = 1000 and a target
        // of 693.147, the mass is about 500. The zero gas speed has to be ruled out before this
        // division.
        const double mass = startMass * std::exp(-(static_cast<double>(targetSpeed) - startSpeed) / gasSpeed);
        c.ContinuousTargetMass = std::isfinite(mass) ? Present(mass) : Missing<double>(Absence::NotFinite);
    }
    if (!c.ContinuousTargetMass.Value) {
        c.ContinuousPortions = Missing<double>(c.ContinuousTargetMass.Why);
    } else {
        // The number stays fractional: burning 1000 down to 500 in portions of 30 gives about
        // 16.67. A zero portion gives an infinity or NaN, which the next line turns into
        // NotFinite.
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
        // ContinuousSpeed holds a value here, since the gap was found from the same input and
        // mass.
        const double gain = *c.ContinuousSpeed.Value - startSpeed;
        if (gain == 0.0) {
            c.GapPercent = Missing<double>(Absence::NoSpeedGain);
        } else {
            // A gap of 5 on a gain of 200 gives 2.5 percent.
            const double percent = 100.0 * *c.Gap.Value / gain;
            c.GapPercent = std::isfinite(percent) ? Present(percent) : Missing<double>(Absence::NotFinite);
        }
    }
    // A few logarithms, whatever the run's length.
    c.Error = ExplainModelError(input, state.EjectionCount);
    return c;
}

}  // namespace zarvel
