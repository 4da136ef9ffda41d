// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Everything the study shows of one calculation, built once: the run recorded
// for random access, the index its ln(M0/M) axis needs, and the comparison
// with the rocket equation and its two exact sums. One builder for both
// callers: the desktop runs it to the end on a thread of its own, the page
// advances it in slices between its events. Plain C++ with no Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "calc/cancellation.h"
#include "calc/ejection.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"

namespace zarvel {

// One calculation as the study shows it. Once built it is only read, from any
// number of threads at once.
struct StudiedRun {
    RecordedRun run;
    MassIndex massIndex;
    RocketComparison comparison;
};

// What a builder does next, in this order.
enum class StudyStage {
    Recording,  // the run, ejection by ejection
    Indexing,   // ln(M0/M) over the recorded states
    Comparing,  // the exact speed after the run's ejections and the exact count
    Done,
};

// Builds a StudiedRun in stages. However the work is cut, in slices of any
// size, by one Run or by Run after stops and slices, the study is bit for bit
// the one BuildStudy makes.
class StudyBuilder {
public:
    StudyBuilder(const EjectionInput& input, float targetSpeed);
    StudyBuilder(StudyBuilder&&) noexcept;
    StudyBuilder& operator=(StudyBuilder&&) noexcept;
    ~StudyBuilder();

    // Does up to about `maxSteps` (>= 0) ejections' worth of work, within one
    // stage: a call that ends a stage starts the next with the call after it.
    // True once the study is built, and from then on without doing anything.
    bool Advance(std::int64_t maxSteps);
    // Works to the end on this thread, the recording with helper threads where
    // there are threads, looking at `stop` between slices: true once the study
    // is built, false when `stop` was requested first. A stopped builder keeps
    // the stages it finished and may be advanced or run again.
    bool Run(Cancellation stop = {});

    StudyStage stage() const;
    bool Done() const { return stage() == StudyStage::Done; }
    // The ejections recorded so far; the run's count once it is recorded.
    std::int64_t count() const;
    // The study, once Done(); the builder is empty after it.
    StudiedRun Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Builds the study in one call. Nothing when `stop` was requested before the
// study was built.
std::optional<StudiedRun> BuildStudy(const EjectionInput& input, float targetSpeed, Cancellation stop = {});

}  // namespace zarvel
