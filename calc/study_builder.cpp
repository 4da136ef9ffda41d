// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/study_builder.h"

#include <stdexcept>
#include <utility>

#include "calc/exact_arithmetic.h"
#include "calc/for_each_state.h"
#include "calc/refusal.h"

namespace zarvel {
namespace {

// About how many ejections' time one state of the mass index takes: its replay
// and a logarithm. A slice takes fewer of them, so that the first slice after
// the recording is not several times as long as the last.
constexpr std::int64_t IndexStateCost = 8;

// What Run does between two looks at its stop: a few tenths of a millisecond.
constexpr std::int64_t RunSlice = StateReadRun;

}  // namespace

// Each stage's own builder lives only while its stage runs. The state sits on
// the heap, so that the recording the index reads keeps its address however
// the builder is moved.
struct StudyBuilder::State {
    EjectionInput input;
    float targetSpeed;
    StudyStage stage = StudyStage::Recording;
    std::optional<Recorder> recorder;
    std::optional<RecordedRun> run;
    std::optional<MassIndexBuilder> indexer;
    MassIndex index;
    std::optional<ExactSpeedRun> exactSpeed;
    std::optional<ExactPass> exactPass;
    RocketComparison comparison;

    State(const EjectionInput& in, float target) : input(in), targetSpeed(target) { recorder.emplace(in, target); }

    void Recorded(RecordedRun recorded) {
        recorder.reset();
        run.emplace(std::move(recorded));
        indexer.emplace(*run);
        stage = StudyStage::Indexing;
    }

    void Indexed() {
        index = indexer->Finish();
        indexer.reset();
        exactSpeed.emplace(input, run->outcome().state.EjectionCount);
        exactPass = PassInExactArithmetic(input, targetSpeed);
        stage = StudyStage::Comparing;
    }

    void Compared() {
        comparison = CompareWithRocketEquation(input, targetSpeed, run->outcome(), exactSpeed->speed(),
                                               exactPass->Count);
        exactSpeed.reset();
        exactPass.reset();
        stage = StudyStage::Done;
    }

    // One slice of the stage under way: at most `steps` ejections recorded,
    // `states` states indexed or `gains` gains of each exact sum added.
    void Step(std::int64_t steps, std::int64_t states, std::int64_t gains) {
        switch (stage) {
        case StudyStage::Recording:
            if (recorder->Advance(steps)) Recorded(recorder->Finish());
            break;
        case StudyStage::Indexing:
            if (indexer->Advance(states)) Indexed();
            break;
        case StudyStage::Comparing:
            // The exact count is the closed form's, known at once; only the speed is summed.
            if (exactSpeed->Advance(gains)) Compared();
            break;
        case StudyStage::Done:
            break;
        }
    }
};

StudyBuilder::StudyBuilder(const EjectionInput& input, float targetSpeed)
    : state_(std::make_unique<State>(input, targetSpeed)) {}
StudyBuilder::StudyBuilder(StudyBuilder&&) noexcept = default;
StudyBuilder& StudyBuilder::operator=(StudyBuilder&&) noexcept = default;
StudyBuilder::~StudyBuilder() = default;

bool StudyBuilder::Advance(std::int64_t maxSteps) {
    if (maxSteps < 0) detail::Refuse<std::invalid_argument>("StudyBuilder::Advance: a negative number of steps");
    if (!state_) detail::Refuse<std::logic_error>("StudyBuilder::Advance: the study was taken");
    if (state_->stage == StudyStage::Done) return true;
    state_->Step(maxSteps, maxSteps / IndexStateCost + 1, maxSteps);
    return state_->stage == StudyStage::Done;
}

bool StudyBuilder::Run(Cancellation stop) {
    if (!state_) detail::Refuse<std::logic_error>("StudyBuilder::Run: the study was taken");
    State& state = *state_;
    while (state.stage != StudyStage::Done) {
        if (stop.StopRequested()) return false;
        if (state.stage == StudyStage::Recording && state.recorder->count() == 0) {
            // A recording from its start can take helper threads for its
            // blocks' summaries, which slices on one thread cannot.
            auto recorded = RecordedRun::Record(state.input, state.targetSpeed, stop);
            if (!recorded) return false;
            state.Recorded(std::move(*recorded));
            continue;
        }
        state.Step(RunSlice, RunSlice, RunSlice);
    }
    return true;
}

StudyStage StudyBuilder::stage() const { return state_ ? state_->stage : StudyStage::Done; }

std::int64_t StudyBuilder::count() const {
    if (!state_) return 0;
    return state_->run ? state_->run->count() : state_->recorder->count();
}

StudiedRun StudyBuilder::Finish() {
    if (!state_ || state_->stage != StudyStage::Done) {
        detail::Refuse<std::logic_error>("StudyBuilder::Finish: the study is not built");
    }
    StudiedRun studied{std::move(*state_->run), std::move(state_->index), state_->comparison};
    state_.reset();
    return studied;
}

std::optional<StudiedRun> BuildStudy(const EjectionInput& input, float targetSpeed, Cancellation stop) {
    StudyBuilder builder(input, targetSpeed);
    if (!builder.Run(stop)) return std::nullopt;
    return builder.Finish();
}

}  // namespace zarvel
