// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run recorded once, so that the study window's chart, table and export
// find any state or any range of states without running from the start:
// checkpoints every so many steps, and each block's extremes for the
// decimated series. Plain C++ with no Qt; the arithmetic of a step is
// RunEjections' own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "calc/cancellation.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"

namespace zarvel {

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
    static std::optional<RecordedRun> Record(const EjectionInput& input, float targetSpeed, Cancellation stop = {});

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
    friend class Recorder;
    struct Data;
    explicit RecordedRun(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

// The recording in slices, for a caller with no thread to spare: each
// Advance records at most so many more ejections. However the run is cut,
// the recording it ends in is bit for bit the one Record makes.
class Recorder {
public:
    Recorder(const EjectionInput& input, float targetSpeed);
    Recorder(Recorder&&) noexcept;
    Recorder& operator=(Recorder&&) noexcept;
    ~Recorder();

    // Records up to `maxSteps` (>= 0) more ejections; true once the run has
    // ended, and from then on without doing anything.
    bool Advance(std::int64_t maxSteps);
    bool Done() const;
    // The ejections recorded so far.
    std::int64_t count() const;
    // The recording, once Done(); the recorder is empty after it.
    RecordedRun Finish();

private:
    friend class RecordedRun;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zarvel
