// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study engine: every state of a run on demand, the run beside the rocket
// equation V = V0 + u·ln(M0/M), and how the run converges as the portions
// shrink. Plain C++ with no Qt; the arithmetic of a step is RunEjections' own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "calc/ejection.h"

namespace zarvel {

// The ship after `Count` ejections: the very speed and mass bits RunEjections
// had after that many steps, and the gas thrown out so far as GasMass is
// computed (m × Count rounded once to single).
struct EjectionState {
    std::int64_t Count;
    float Speed;
    float ShipMass;
    float GasMass;
};

// Steps through a run from the start, handing every state (0, 1, … count) to
// `visit` as it is reached, without keeping any. `visit` returns false to
// stop early. Gives the run's outcome, or nothing when `stop` was requested or
// `visit` stopped it. Memory stays flat however long the run is.
std::optional<EjectionOutcome> WalkEjections(const EjectionInput& input, float targetSpeed,
                                             const std::function<bool(const EjectionState&)>& visit,
                                             std::stop_token stop = {});

// RunEjections that gives up when `stop` is requested (then nothing).
std::optional<EjectionOutcome> RunEjections(const EjectionInput& input, float targetSpeed, std::stop_token stop);

// Per-column summary of a range of states for a chart: the first, the last,
// the minimum and the maximum of the speed, and of the gap (the continuous
// speed V0 + u·ln(M0/M) at the state's mass minus the program's speed; NaN
// never appears: a column where the gap does not exist has HasGap false).
struct ColumnSummary {
    std::int64_t FirstCount;  // the states FirstCount … LastCount, both included
    std::int64_t LastCount;
    float FirstSpeed, LastSpeed, MinSpeed, MaxSpeed;
    bool HasGap;
    double FirstGap, LastGap, MinGap, MaxGap;
};

// A run recorded once, with checkpoints, so that any state is replayed from
// the nearest one instead of from the start. Its const functions keep no
// state of their own: several threads may call them at once.
class RecordedRun {
public:
    // Runs the calculation once, recording as it goes. Nothing when `stop`
    // was requested before the run ended.
    static std::optional<RecordedRun> Record(const EjectionInput& input, float targetSpeed,
                                             std::stop_token stop = {});

    const EjectionInput& input() const;
    float targetSpeed() const;
    // Exactly what RunEjections gives for the same input.
    const EjectionOutcome& outcome() const;
    // The last state's count: states 0 … count() exist.
    std::int64_t count() const;

    // The state after n ejections, 0 <= n <= count().
    EjectionState StateAt(std::int64_t n) const;
    // out.size() consecutive states from `first`; first + out.size() - 1 <= count().
    void States(std::int64_t first, std::span<EjectionState> out) const;

    // The states first … last (0 <= first <= last <= count()) in `columns`
    // columns of (nearly) equal numbers of states.
    std::vector<ColumnSummary> Decimate(std::int64_t first, std::int64_t last, int columns) const;
    // Columns with given edges: column i holds the states edges[i] … edges[i+1] - 1,
    // the last column edges[n-2] … edges[n-1] - 1. Edges rise strictly and lie in
    // 0 … count() + 1. For axes on which the columns cover uneven runs of steps.
    std::vector<ColumnSummary> DecimateAt(std::span<const std::int64_t> edges) const;

    // The memory the recording holds, in bytes.
    std::size_t RecordedBytes() const;

    RecordedRun(RecordedRun&&) noexcept;
    RecordedRun& operator=(RecordedRun&&) noexcept;
    ~RecordedRun();

private:
    struct Data;
    explicit RecordedRun(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

// Why a value of the comparison does not exist.
enum class Absence {
    ZeroGasSpeed,          // u = 0: no speed gain, no continuous target mass
    MassRatioNotPositive,  // M0/M <= 0 (a mass of the wrong sign, or zero)
    NotFinite,             // an infinity among the inputs or the final state
    StartAboveTarget,      // V0 already exceeds the target: nothing to pass
    NoSpeedGain,           // the continuous speed gain is zero: no percentage of it
    NeverPasses,           // exact arithmetic never passes the target (mass runs out first)
};

// A value of the comparison, or why there is none.
template <class T>
struct Quantity {
    std::optional<T> Value;
    Absence Why{};  // meaningful only when Value is empty
};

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
};

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome);

// The continuous speed V0 + u·ln(M0/M) at mass M, where it exists.
Quantity<double> ContinuousSpeedAt(const EjectionInput& input, float mass);

// The gap at a state: the continuous speed at its mass minus its speed,
// worked out as (V0 − V) + u·ln(M0/M), which keeps the digits that the
// difference of two large speeds would lose. The decimated series, the
// comparison and the convergence rows all give exactly this number.
Quantity<double> ContinuousGapAt(const EjectionInput& input, float mass, float speed);

// One row of a convergence series: the portion m / 2^K, the run with it, and
// the continuous speed at its final mass with the gap to it.
struct ConvergenceRow {
    int K;                     // the portion is m / 2^K
    float Portion;
    EjectionOutcome Outcome;
    Quantity<double> ContinuousSpeed;
    Quantity<double> Gap;
};

// Runs the rows K = 0 … maxK (maxK <= 20) for the same M0, V0, u and target on
// `threads` threads (0: every core), handing each row to `onRow` as it is done,
// from the thread that computed it, in any order. Returns when every row is
// done, or soon after `stop` is requested; gives true when every row ran.
bool RunConvergence(const EjectionInput& input, float targetSpeed, int maxK, int threads, std::stop_token stop,
                    const std::function<void(const ConvergenceRow&)>& onRow);

}  // namespace zarvel
