// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/recorded_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "calc/continuous_model.h"
#include "calc/ejection_step.h"
#include "calc/refusal.h"

#if ZARVEL_THREADS
#include <atomic>
#include <thread>

#include "calc/cpu_count.h"
#endif

namespace zarvel {

using detail::ContinuousModel;
using detail::Refuse;

namespace {

// A checkpoint every this many states. A state is then at most that many
// steps from a recorded one (about 3 µs), and a 30 M-step run records some
// 30 000 checkpoints and block summaries (under 2 MB).
constexpr std::int64_t BlockSteps = 1024;

// Blocks the recording thread summarises itself before it takes helpers:
// a run this short is over before a thread would have started.
constexpr std::int64_t InlineBlocks = 64;

// The recording looks at its stop token between two runs of this many
// blocks: every detail::StopCheckSteps steps, as every stoppable loop does.
constexpr std::int64_t StopCheckBlocks = detail::StopCheckSteps / BlockSteps;
static_assert(StopCheckBlocks * BlockSteps == detail::StopCheckSteps && InlineBlocks % StopCheckBlocks == 0);

// The minimum and the maximum of a series, on a tie the earlier value kept,
// so that summaries merged in order give the very bits of one pass over all
// values. Empty while min > max.
template <class T>
struct Spread {
    T min = std::numeric_limits<T>::infinity();
    T max = -std::numeric_limits<T>::infinity();
    bool Empty() const { return min > max; }
    void Add(T v) {
        min = v < min ? v : min;
        max = v > max ? v : max;
    }
    void Merge(const Spread& o) {
        min = o.min < min ? o.min : min;
        max = o.max > max ? o.max : max;
    }
};

// Checkpoint j is the state j·BlockSteps; block j summarises the states
// after it, j·BlockSteps + 1 … (j + 1)·BlockSteps. The recording loop keeps
// only the extremes: the first and the last state of a block are one step
// from a checkpoint, or a checkpoint, when a column needs them.
struct BlockSummary {
    Spread<float> speed;
    Spread<double> gap;  // Empty where no state of the block has a gap
};

struct Checkpoint {
    float speed;
    float mass;
};

// Summary of a column: the states fed to it in order, one by one or as
// whole blocks.
class ColumnBuilder {
public:
    void AddState(float speed, bool hasGap, double gap) {
        if (!started_) {
            firstSpeed_ = speed;
            started_ = true;
        }
        lastSpeed_ = speed;
        speed_.Add(speed);
        if (hasGap) {
            if (!hasGap_) firstGap_ = gap;
            hasGap_ = true;
            lastGap_ = gap;
            gap_.Add(gap);
        }
    }
    bool Started() const { return started_; }
    bool HasGap() const { return hasGap_; }
    // A whole block, given its first speed (when nothing came before it), its
    // last speed, and its first and last gaps when it has gaps.
    void AddBlock(const BlockSummary& block, float firstSpeed, float lastSpeed, double firstGap, double lastGap) {
        if (!started_) {
            firstSpeed_ = firstSpeed;
            started_ = true;
        }
        lastSpeed_ = lastSpeed;
        speed_.Merge(block.speed);
        if (!block.gap.Empty()) {
            if (!hasGap_) firstGap_ = firstGap;
            hasGap_ = true;
            lastGap_ = lastGap;
            gap_.Merge(block.gap);
        }
    }
    ColumnSummary Finish(std::int64_t firstCount, std::int64_t lastCount) const {
        ColumnSummary s{};
        s.FirstCount = firstCount;
        s.LastCount = lastCount;
        s.FirstSpeed = firstSpeed_;
        s.LastSpeed = lastSpeed_;
        s.MinSpeed = speed_.min;
        s.MaxSpeed = speed_.max;
        s.HasGap = hasGap_;
        if (hasGap_) {
            s.FirstGap = firstGap_;
            s.LastGap = lastGap_;
            s.MinGap = gap_.min;
            s.MaxGap = gap_.max;
        }
        return s;
    }

private:
    bool started_ = false;
    bool hasGap_ = false;
    float firstSpeed_ = 0, lastSpeed_ = 0;
    double firstGap_ = 0, lastGap_ = 0;
    Spread<float> speed_;
    Spread<double> gap_;
};

// Runs one block's steps and summarises their states. A function of its
// own, so that the compiler gives the step loop its registers instead of
// sharing them with the recording around it; the summary's arithmetic then
// runs in the shadow of the step's division.
//
// Where every gain of the block has one sign (u·m != 0 and the mass keeps
// its sign), the speeds only rise or only fall, and their extremes are the
// block's first and last speeds: the loop then leaves them alone. That form
// takes a whole block and an empty `summary`; the other adds the states it
// runs to `summary`, so that a block recorded in several slices ends with
// the bits of one pass.
template <bool Monotone>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
detail::Pause
RecordBlock(detail::Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended,
            const ContinuousModel& sharedModel, BlockSummary& summary) {
    const ContinuousModel model = sharedModel;
    Spread<float> speeds = summary.speed;
    Spread<double> gaps = summary.gap;
    const auto addGap = [&](float speed, float mass) {
        double gap;
        if (model.GapAt(mass, speed, gap)) gaps.Add(gap);
    };
    detail::Pause pause;
    if constexpr (Monotone) {
        pause = detail::Advance(run, run.count + 1, ended, detail::NoVisit{});
        if (pause == detail::Pause::AtLimit) {
            const float first = run.speed;
            addGap(run.speed, run.mass);
            pause = detail::Advance(run, limit, ended, [&](float speed, float mass, std::int64_t) {
                addGap(speed, mass);
                return true;
            });
            const float last = run.speed;
            speeds = first <= last ? Spread<float>{first, last} : Spread<float>{last, first};
        }
    } else {
        pause = detail::Advance(run, limit, ended, [&](float speed, float mass, std::int64_t) {
            speeds.Add(speed);
            addGap(speed, mass);
            return true;
        });
    }
    summary = BlockSummary{speeds, gaps};
    return pause;
}

// Whether every gain of the next `steps` ejections from `run` has one sign.
// A step takes at most |m| + |M|·2^-24 off the mass, so a mass of more than
// 2·steps·|m| keeps its sign over them. With u·m != 0 and a finite mass no
// gain is zero, and so no speed of the block is −0: the extremes' bits are
// those a pass over every speed finds.
bool GainsKeepSign(const detail::Stepper& run, std::int64_t steps) {
    const double mass = std::abs(static_cast<double>(run.mass));
    return run.product != 0.0 && std::isfinite(run.product) && std::isfinite(mass) &&
           mass > 2.0 * static_cast<double>(steps) * std::abs(static_cast<double>(run.portion));
}

#if ZARVEL_THREADS

// Summarises one block from its checkpoint: replays it and records its
// extremes, on whichever thread calls it.
BlockSummary SummarizeBlock(detail::Stepper run, std::int64_t last, const ContinuousModel& model) {
    std::optional<EjectionOutcome> ended;
    BlockSummary summary;
    if (GainsKeepSign(run, last - run.count)) {
        RecordBlock<true>(run, last, ended, model, summary);
    } else {
        RecordBlock<false>(run, last, ended, model, summary);
    }
    return summary;
}

// Steps to `limit` without looking at the states: RunEjections' own loop,
// in a function of its own for the same registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
detail::Pause
StepBlock(detail::Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended) {
    return detail::Advance(run, limit, ended, detail::NoVisit{});
}

// The most helpers the recording takes. A helper summarises a block in
// about twice the time the loop takes to step it (a logarithm at every
// state on top of the step), so two keep pace on an idle machine; the
// others make up for helpers that the system puts aside for a while. More
// would only spin, waiting for blocks, on cores that other work can use.
constexpr unsigned MaxRecordingHelpers = 6;

// One core runs the loop; helpers take the others this process may use.
unsigned RecordingHelperCount() {
    const int cpus = UsableCpuCount();
    return cpus > 1 ? std::min(static_cast<unsigned>(cpus - 1), MaxRecordingHelpers) : 0u;
}

// Block summaries worked out beside the recording loop. A block's extremes
// need a logarithm at every state, which costs about as much again as the
// step; helper threads replay each block from its checkpoint as soon as the
// loop has passed it, so that the loop itself runs at RunEjections' pace.
// The loop hands over nothing but the checkpoints, so the helpers share no
// memory with it that it writes while they read.
class BlockHelpers {
public:
    BlockHelpers(const EjectionInput& input, float targetSpeed, const ContinuousModel& model, unsigned helpers)
        : input_(input), targetSpeed_(targetSpeed), model_(model), ring_(RingSize) {
        for (unsigned i = 0; i < helpers; ++i) workers_.emplace_back([this] { Help(); });
    }
    BlockHelpers(const BlockHelpers&) = delete;
    BlockHelpers& operator=(const BlockHelpers&) = delete;
    ~BlockHelpers() {
        closed_.store(true, std::memory_order_release);
        workers_.clear();  // joins
    }

    // Block `block` runs from `start` (the state block·BlockSteps) to the
    // state `last`; blocks come in order, from `first` on.
    void Hand(std::int64_t block, Checkpoint start, std::int64_t last, std::vector<BlockSummary>& blocks) {
        Entry& entry = ring_[static_cast<std::size_t>(block % RingSize)];
        if (block - RingSize >= firstBlock_) Collect(block - RingSize, blocks);
        entry.start = start;
        entry.last = last;
        entry.held.store(block, std::memory_order_release);
    }

    void Begin(std::int64_t firstBlock) {
        firstBlock_ = firstBlock;
        next_.store(firstBlock, std::memory_order_relaxed);
        for (Entry& entry : ring_) entry.held.store(-1, std::memory_order_relaxed);
        started_.store(true, std::memory_order_release);
    }

    // Collects the summaries of the blocks handed over and not yet collected.
    void Finish(std::int64_t endBlock, std::vector<BlockSummary>& blocks) {
        for (std::int64_t block = std::max(firstBlock_, endBlock - RingSize); block < endBlock; ++block) {
            Collect(block, blocks);
        }
    }

private:
    static constexpr std::int64_t RingSize = 256;

    struct Entry {
        std::atomic<std::int64_t> held{-1};  // the block handed over in it
        std::atomic<std::int64_t> done{-1};  // the block summarised in it
        Checkpoint start{};
        std::int64_t last = 0;
        BlockSummary summary;
    };

    void Collect(std::int64_t block, std::vector<BlockSummary>& blocks) {
        Entry& entry = ring_[static_cast<std::size_t>(block % RingSize)];
        while (entry.done.load(std::memory_order_acquire) != block) std::this_thread::yield();
        blocks.push_back(entry.summary);
    }

    void Help() {
        while (!started_.load(std::memory_order_acquire)) {
            if (closed_.load(std::memory_order_acquire)) return;
            std::this_thread::yield();
        }
        for (;;) {
            const std::int64_t block = next_.fetch_add(1, std::memory_order_relaxed);
            Entry& entry = ring_[static_cast<std::size_t>(block % RingSize)];
            // The loop passes a block in about 3 µs: wait for it by yielding.
            while (entry.held.load(std::memory_order_acquire) != block) {
                if (closed_.load(std::memory_order_acquire)) return;
                std::this_thread::yield();
            }
            const detail::Stepper run = detail::Resume(input_, targetSpeed_, entry.start.speed, entry.start.mass,
                                                       block * BlockSteps);
            entry.summary = SummarizeBlock(run, entry.last, model_);
            entry.done.store(block, std::memory_order_release);
        }
    }

    EjectionInput input_;
    float targetSpeed_;
    const ContinuousModel& model_;
    std::vector<Entry> ring_;
    std::int64_t firstBlock_ = 0;
    std::atomic<std::int64_t> next_{0};
    std::atomic<bool> started_{false};
    std::atomic<bool> closed_{false};
    std::vector<std::jthread> workers_;
};

#endif  // ZARVEL_THREADS

}  // namespace

struct RecordedRun::Data {
    EjectionInput input;
    float targetSpeed;
    EjectionOutcome outcome;
    ContinuousModel model;
    std::vector<Checkpoint> checkpoints;  // the states 0, B, 2B, … up to the count
    std::vector<BlockSummary> blocks;     // block j: the states jB + 1 … min((j + 1)B, count)

    Data(const EjectionInput& in, float target) : input(in), targetSpeed(target), outcome{}, model(in) {}

    std::int64_t Count() const { return outcome.state.EjectionCount; }

    detail::Stepper ResumeAt(std::int64_t checkpoint) const {
        const Checkpoint& c = checkpoints[static_cast<std::size_t>(checkpoint)];
        return detail::Resume(input, targetSpeed, c.speed, c.mass, checkpoint * BlockSteps);
    }

    // The speed and mass after n ejections.
    Checkpoint StateAfter(std::int64_t n) const {
        if (n % BlockSteps == 0) return checkpoints[static_cast<std::size_t>(n / BlockSteps)];
        if (n == Count()) return Checkpoint{outcome.state.Speed, outcome.state.ShipMass};
        Checkpoint state{};
        Replay(n, n, [&](float speed, float mass, std::int64_t) { state = Checkpoint{speed, mass}; });
        return state;
    }

    // The gap of the first (or the last) state of first … last that has one;
    // the range must hold one. Mostly the end state itself has it.
    double EdgeGap(std::int64_t first, std::int64_t last, bool fromStart) const {
        const Checkpoint edge = StateAfter(fromStart ? first : last);
        double gap = 0;
        if (model.GapAt(edge.mass, edge.speed, gap)) return gap;
        bool found = false;
        Replay(first, last, [&](float speed, float mass, std::int64_t) {
            double g;
            if ((!found || !fromStart) && model.GapAt(mass, speed, g)) {
                gap = g;
                found = true;
            }
        });
        return gap;
    }

    // Replays from the checkpoint at or before `first` and hands the states
    // first … last to visit(speed, mass, count).
    template <class Visit>
    void Replay(std::int64_t first, std::int64_t last, Visit&& visit) const {
        detail::Stepper run = ResumeAt(first / BlockSteps);
        std::optional<EjectionOutcome> ended;
        if (run.count < first) detail::Advance(run, first, ended, detail::NoVisit{});
        visit(run.speed, run.mass, run.count);
        if (last > first) {
            detail::Advance(run, last, ended, [&](float speed, float mass, std::int64_t count) {
                visit(speed, mass, count);
                return true;
            });
        }
    }
};

RecordedRun::RecordedRun(std::unique_ptr<Data> data) : data_(std::move(data)) {}
RecordedRun::RecordedRun(RecordedRun&&) noexcept = default;
RecordedRun& RecordedRun::operator=(RecordedRun&&) noexcept = default;
RecordedRun::~RecordedRun() = default;

// The recording loop between two calls. Block j (the states after
// checkpoint j) is summarised into `partial` as far as the run has got;
// the block under way is always the one after the last summary kept.
struct Recorder::State {
    std::unique_ptr<RecordedRun::Data> data;
    detail::Stepper run{};
    std::optional<EjectionOutcome> ended;
    BlockSummary partial;
    bool done = false;

    State(const EjectionInput& input, float targetSpeed)
        : data(std::make_unique<RecordedRun::Data>(input, targetSpeed)) {
        data->checkpoints.push_back(Checkpoint{input.StartSpeed, input.ShipMass});
        if (auto early = detail::Start(input, targetSpeed, run)) {
            ended = early;
            Close();
        }
    }

    void Close() {
        data->outcome = *ended;
        data->checkpoints.shrink_to_fit();
        data->blocks.shrink_to_fit();
        done = true;
    }

    // Records up to `maxSteps` more steps on this thread, block by block; a
    // slice that starts or ends inside a block summarises the part it ran,
    // state by state, into the summary of the block so far.
    bool Advance(std::int64_t maxSteps) {
        // A copy the loop can keep in registers: nothing it stores can change it.
        const ContinuousModel model = data->model;
        std::int64_t left = maxSteps;
        while (!done && left > 0) {
            const std::int64_t blockStart = static_cast<std::int64_t>(data->blocks.size()) * BlockSteps;
            const std::int64_t blockEnd = blockStart + BlockSteps;
            const std::int64_t piece = std::min(left, blockEnd - run.count);
            detail::Pause pause;
            if (run.count == blockStart && piece == BlockSteps) {
                pause = GainsKeepSign(run, BlockSteps) ? RecordBlock<true>(run, blockEnd, ended, model, partial)
                                                       : RecordBlock<false>(run, blockEnd, ended, model, partial);
            } else {
                pause = RecordBlock<false>(run, run.count + piece, ended, model, partial);
            }
            left -= piece;
            if (run.count == blockEnd) {
                data->blocks.push_back(partial);
                partial = BlockSummary{};
                data->checkpoints.push_back(Checkpoint{run.speed, run.mass});
            }
            if (pause == detail::Pause::Ended) {
                // A block the run ended in without finishing it.
                if (run.count > blockStart && run.count < blockEnd) data->blocks.push_back(partial);
                Close();
            }
        }
        return done;
    }

#if ZARVEL_THREADS
    // Records the rest of the run with `helpers` threads summarising the
    // blocks behind the loop; false when `stop` was requested first. Starts
    // at a block's first state.
    bool FinishWithHelpers(unsigned helpers, const Cancellation& stop) {
        BlockHelpers helping(data->input, data->targetSpeed, data->model, helpers);
        const std::int64_t first = static_cast<std::int64_t>(data->blocks.size());
        helping.Begin(first);
        for (std::int64_t block = first;; ++block) {
            if ((block - first) % StopCheckBlocks == 0 && stop.StopRequested()) return false;
            const std::int64_t blockStart = run.count;
            const Checkpoint start = data->checkpoints[static_cast<std::size_t>(block)];
            const detail::Pause pause = StepBlock(run, blockStart + BlockSteps, ended);
            if (run.count > blockStart) helping.Hand(block, start, run.count, data->blocks);
            if (run.count == static_cast<std::int64_t>(data->checkpoints.size()) * BlockSteps) {
                data->checkpoints.push_back(Checkpoint{run.speed, run.mass});
            }
            if (pause == detail::Pause::Ended) break;
        }
        helping.Finish((run.count + BlockSteps - 1) / BlockSteps, data->blocks);
        Close();
        return true;
    }
#endif
};

Recorder::Recorder(const EjectionInput& input, float targetSpeed)
    : state_(std::make_unique<State>(input, targetSpeed)) {}
Recorder::Recorder(Recorder&&) noexcept = default;
Recorder& Recorder::operator=(Recorder&&) noexcept = default;
Recorder::~Recorder() = default;

bool Recorder::Advance(std::int64_t maxSteps) {
    if (maxSteps < 0) Refuse<std::invalid_argument>("Recorder::Advance: a negative number of steps");
    if (!state_) Refuse<std::logic_error>("Recorder::Advance: the recording was taken");
    return state_->Advance(maxSteps);
}

bool Recorder::Done() const { return !state_ || state_->done; }

std::int64_t Recorder::count() const {
    if (!state_) return 0;
    return state_->done ? state_->data->outcome.state.EjectionCount : state_->run.count;
}

RecordedRun Recorder::Finish() {
    if (!state_ || !state_->done) Refuse<std::logic_error>("Recorder::Finish: the run has not ended");
    RecordedRun run(std::move(state_->data));
    state_.reset();
    return run;
}

std::optional<RecordedRun> RecordedRun::Record(const EjectionInput& input, float targetSpeed, Cancellation stop) {
    if (stop.StopRequested()) return std::nullopt;
    Recorder recorder(input, targetSpeed);
    Recorder::State& state = *recorder.state_;
    // The first blocks are summarised here, in the step loop's shadow; a run
    // that goes on past them gets helpers, when there is a core for them.
#if ZARVEL_THREADS
    const unsigned helpers = RecordingHelperCount();
#else
    constexpr unsigned helpers = 0;
#endif
    for (std::int64_t block = 0; !state.done && (helpers == 0 || block < InlineBlocks); block += StopCheckBlocks) {
        if (stop.StopRequested()) return std::nullopt;
        state.Advance(StopCheckBlocks * BlockSteps);
    }
#if ZARVEL_THREADS
    if (!state.done && !state.FinishWithHelpers(helpers, stop)) return std::nullopt;
#endif
    return recorder.Finish();
}

const EjectionInput& RecordedRun::input() const { return data_->input; }
float RecordedRun::targetSpeed() const { return data_->targetSpeed; }
const EjectionOutcome& RecordedRun::outcome() const { return data_->outcome; }
std::int64_t RecordedRun::count() const { return data_->Count(); }

EjectionState RecordedRun::StateAt(std::int64_t n) const {
    if (n < 0 || n > count()) Refuse<std::out_of_range>("RecordedRun::StateAt: no such state");
    EjectionState state{};
    const float portion = data_->input.PortionMass;
    data_->Replay(n, n,
                  [&](float speed, float mass, std::int64_t c) { state = detail::StateOf(portion, speed, mass, c); });
    return state;
}

void RecordedRun::States(std::int64_t first, std::span<EjectionState> out) const {
    if (out.empty()) return;
    const auto size = static_cast<std::int64_t>(out.size());
    if (first < 0 || first > count() || size - 1 > count() - first) {
        Refuse<std::out_of_range>("RecordedRun::States: past the run's states");
    }
    const float portion = data_->input.PortionMass;
    data_->Replay(first, first + size - 1, [&](float speed, float mass, std::int64_t c) {
        out[static_cast<std::size_t>(c - first)] = detail::StateOf(portion, speed, mass, c);
    });
}

std::vector<ColumnSummary> RecordedRun::Decimate(std::int64_t first, std::int64_t last, int columns) const {
    if (first < 0 || first > last || last > count()) {
        Refuse<std::out_of_range>("RecordedRun::Decimate: past the run's states");
    }
    if (columns < 1) Refuse<std::invalid_argument>("RecordedRun::Decimate: no columns");
    const std::int64_t states = last - first + 1;
    const std::int64_t n = std::min<std::int64_t>(columns, states);
    std::vector<std::int64_t> edges(static_cast<std::size_t>(n + 1));
    for (std::int64_t i = 0; i <= n; ++i) {
        // states × i stays far inside 64 bits: both are below 2^31.
        edges[static_cast<std::size_t>(i)] = first + states * i / n;
    }
    return DecimateAt(edges);
}

std::vector<ColumnSummary> RecordedRun::DecimateAt(std::span<const std::int64_t> edges) const {
    std::vector<ColumnSummary> result;
    if (edges.size() < 2) return result;
    if (edges.front() < 0 || edges.back() > count() + 1) {
        Refuse<std::out_of_range>("RecordedRun::DecimateAt: past the run's states");
    }
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i] <= edges[i - 1]) Refuse<std::invalid_argument>("RecordedRun::DecimateAt: edges must rise");
    }
    const Data& d = *data_;
    const std::size_t columns = edges.size() - 1;
    result.reserve(columns);

    std::size_t column = 0;
    ColumnBuilder builder;
    // Moves on to the column that holds state n, finishing those before it.
    const auto enter = [&](std::int64_t n) {
        while (n >= edges[column + 1]) {
            result.push_back(builder.Finish(edges[column], edges[column + 1] - 1));
            builder = ColumnBuilder{};
            ++column;
        }
    };
    const auto addState = [&](float speed, float mass, std::int64_t n) {
        enter(n);
        double gap = 0;
        const bool hasGap = d.model.GapAt(mass, speed, gap);
        builder.AddState(speed, hasGap, gap);
    };

    std::int64_t pos = edges.front();
    const std::int64_t last = edges.back() - 1;
    const std::int64_t total = count();
    if (pos == 0) {
        addState(d.checkpoints[0].speed, d.checkpoints[0].mass, 0);
        pos = 1;
    }
    while (pos <= last) {
        const std::int64_t block = (pos - 1) / BlockSteps;
        const std::int64_t blockFirst = block * BlockSteps + 1;
        const std::int64_t blockLast = std::min(blockFirst + BlockSteps - 1, total);
        enter(pos);
        if (pos == blockFirst && blockLast < edges[column + 1]) {
            // The whole block lies in this column: its summary stands for it.
            const BlockSummary& summary = d.blocks[static_cast<std::size_t>(block)];
            const Checkpoint firstState = builder.Started() ? Checkpoint{} : d.StateAfter(block * BlockSteps + 1);
            const Checkpoint lastState = d.StateAfter(blockLast);
            double firstGap = 0;
            double lastGap = 0;
            if (!summary.gap.Empty()) {
                if (!builder.HasGap()) firstGap = d.EdgeGap(blockFirst, blockLast, true);
                lastGap = d.EdgeGap(blockFirst, blockLast, false);
            }
            builder.AddBlock(summary, firstState.speed, lastState.speed, firstGap, lastGap);
            pos = blockLast + 1;
            continue;
        }
        // A column edge cuts the block: replay it.
        const std::int64_t until = std::min(blockLast, last);
        d.Replay(pos, until, addState);
        pos = until + 1;
    }
    result.push_back(builder.Finish(edges[column], edges[column + 1] - 1));
    return result;
}

std::size_t RecordedRun::RecordedBytes() const {
    return sizeof(Data) + data_->checkpoints.capacity() * sizeof(Checkpoint) +
           data_->blocks.capacity() * sizeof(BlockSummary);
}

}  // namespace zarvel
