// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a run converges as the portions shrink: the same M0, V0, u and target
// with the portion m / 2^K for K = 0, 1, …, each row beside the continuous
// speed at its final mass. Plain C++ with no Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "calc/cancellation.h"
#include "calc/convergence_marks.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/exact_arithmetic.h"
#include "calc/model_error.h"
#include "calc/rocket_comparison.h"

namespace zarvel {

// The largest K of a series: the portion m / 2^20 of the slowest inputs
// already takes some 8 million ejections a row.
inline constexpr int MaxConvergenceK = 20;

// One row of a convergence series: the portion m / 2^K, the run with it, the
// continuous speed at its final mass with the gap to it, the same single
// inputs in exact arithmetic, and whether single precision rather than the
// portion decides the row.
struct ConvergenceRow {
    int K;  // the portion is m / 2^K
    float Portion;
    EjectionOutcome Outcome;
    Quantity<double> ContinuousSpeed;
    Quantity<double> Gap;
    // exact_n, the exact speed after it and the exact gap, which halves with
    // the portion.
    ExactPass Exact;
    // The rocket equation at the exact pass's mass minus 2·V(m/2) − V(m),
    // the two runs' combination: it falls with the square of the portion.
    Quantity<double> CombinedGap;
    ConvergenceMarks Marks;
};

// True when the row shows single precision at work: it is marked and ejected
// at least once (a row with no ejection computed nothing to weigh).
bool ShowsPrecision(const ConvergenceRow& row);

// The K from which single precision, not the portion size, decides the
// series: the smallest K among `rows` (in any order) whose row is marked, or
// nothing when no row is.
std::optional<int> PrecisionDecidesFrom(std::span<const ConvergenceRow> rows);

// Runs the rows K = 0 … maxK (maxK <= 20) for the same M0, V0, u and target on
// `threads` threads (0: every CPU this process may use), handing each row to
// `onRow` as it is done, from the thread that computed it, in any order.
// Returns when every row is done, or soon after `stop` is requested; gives
// true when every row ran. Built without threads, it runs the rows in order
// on the caller's thread whatever `threads` says.
bool RunConvergence(const EjectionInput& input, float targetSpeed, int maxK, int threads, Cancellation stop,
                    const std::function<void(const ConvergenceRow&)>& onRow);

// One row of the series in slices, for a caller with no thread to spare; the
// series is the rows K = 0 … maxK one after the other. However the row is
// cut, it is bit for bit the row RunConvergence hands over.
class ConvergenceRowRun {
public:
    ConvergenceRowRun(const EjectionInput& input, float targetSpeed, int k);

    // Runs up to `maxSteps` (>= 0) more ejections of the row; true once they
    // have ended. Its exact pass comes from the closed form as the row is made.
    bool Advance(std::int64_t maxSteps);
    bool Done() const { return run_.Done(); }
    // The ejections done so far.
    std::int64_t count() const { return run_.count(); }
    // The row, once Done().
    ConvergenceRow row() const;

private:
    EjectionInput rowInput_;
    int k_;
    EjectionRun run_;
    ExactPass exact_;
};

}  // namespace zarvel
