// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/study.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "calc/ejection_step.h"

namespace zarvel {
namespace {

// A checkpoint every this many states. A state is then at most that many
// steps from a recorded one (about 3 µs), and a 30 M-step run records some
// 30 000 checkpoints and block summaries (under 2 MB).
constexpr std::int64_t BlockSteps = 1024;

// How many steps a stoppable loop runs between two looks at its stop token:
// about 12 µs, so a stop is noticed at once, and the look costs nothing.
constexpr std::int64_t StopCheckSteps = 4096;

// Blocks the recording thread summarises itself before it takes helpers:
// a run this short is over before a thread would have started.
constexpr std::int64_t InlineBlocks = 64;

bool AllFinite(const EjectionInput& input) {
    return std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) &&
           std::isfinite(input.PortionMass) && std::isfinite(input.GasSpeed);
}

template <class T>
Quantity<T> Missing(Absence why) {
    return Quantity<T>{std::nullopt, why};
}

template <class T>
Quantity<T> Present(T value) {
    return Quantity<T>{value, Absence{}};
}

// ln |x| of a single x != 0, as an exponent of 2 and the rest, to about one
// rounding of a double. Its own code rather than std::log so that the
// recording pass can afford it at every step: inlined, with no division, and
// exact in its first steps, it costs a few nanoseconds.
struct SingleLog {
    // ln |x| = exponent·ln 2 + tableLog + series
    int exponent;
    double tableLog;  // from the table, known early
    double series;    // the small rest, |series| < 2^-12.9
};

// For i = 0 … 4095: the reciprocal of the middle of [1 + i/4096, 1 + (i + 1)/4096)
// kept to 20 bits, so that its product with a 24-bit mantissa is exact in
// double, and minus the logarithm of that reciprocal. A run's masses change
// slowly, so the loop reads a few rows of the 64 KB at a time.
constexpr int LogTableBits = 12;
struct LogTableRow {
    double offset;    // reciprocal − 1, exact
    double scale;     // reciprocal · 2^-23, exact
    double minusLog;  // −ln(reciprocal)
};
using LogTable = std::array<LogTableRow, std::size_t{1} << LogTableBits>;

const LogTable& Logs() {
    static const LogTable table = [] {
        LogTable rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double middle = 1.0 + (static_cast<double>(i) + 0.5) / static_cast<double>(rows.size());
            const double reciprocal = std::ldexp(std::nearbyint(std::ldexp(1.0 / middle, 20)), -20);
            rows[i] = {reciprocal - 1.0, std::ldexp(reciprocal, -23),
                       static_cast<double>(-std::log(static_cast<long double>(reciprocal)))};
        }
        return rows;
    }();
    return table;
}

// `bits` are those of |x|: finite, not zero.
inline SingleLog LogOfSingleBits(const LogTableRow* logs, std::uint32_t bits) {
    int exponent = static_cast<int>(bits >> 23) - 127;
    if (exponent == -127) [[unlikely]] {
        // Subnormal: scaling by 2^23 is exact and makes it normal.
        bits = std::bit_cast<std::uint32_t>(std::bit_cast<float>(bits) * 8388608.0f);
        exponent = static_cast<int>(bits >> 23) - 127 - 23;
    }
    const LogTableRow& row = logs[(bits >> (23 - LogTableBits)) & ((1u << LogTableBits) - 1)];
    // r = (1 + f·2^-23)·reciprocal − 1 for the mantissa's 23 bits f, made as
    // (reciprocal − 1) + f·(reciprocal·2^-23): every step exact (24 bits
    // times 20, and a result that needs no more than 53), and one step fewer
    // between the mass and the series.
    const double r = row.offset + static_cast<double>(static_cast<std::int32_t>(bits & 0x007FFFFFu)) * row.scale;
    // ln(1 + r) for |r| < 2^-12.9: the series to r^3 leaves less than 2^-54.
    const double series = r - r * r * (0.5 - r * (1.0 / 3));
    return SingleLog{exponent, row.minusLog, series};
}

constexpr double Ln2 = 0x1.62e42fefa39efp-1;

// The rocket equation for one input: V0 + u·ln(M0/M), shared by the
// comparison, the convergence rows and the charts' gap, so that a gap in a
// chart is the very number the comparison gives for the same state.
class ContinuousModel {
public:
    explicit ContinuousModel(const EjectionInput& input)
        : logs_(Logs().data()),
          startSpeed_(input.StartSpeed),
          gasSpeed_(input.GasSpeed),
          startSign_(std::bit_cast<std::uint32_t>(input.ShipMass) & 0x80000000u),
          startBits_(std::bit_cast<std::uint32_t>(input.ShipMass) & 0x7FFFFFFFu),
          inputsFinite_(std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) &&
                        std::isfinite(input.GasSpeed)),
          exists_(inputsFinite_ && input.ShipMass != 0.0f),
          startLog_(exists_ ? LogOfSingleBits(logs_, std::bit_cast<std::uint32_t>(input.ShipMass) & 0x7FFFFFFFu)
                            : SingleLog{0, 0.0, 0.0}) {}

    Quantity<double> SpeedAt(float mass) const {
        if (!inputsFinite_ || !std::isfinite(mass)) return Missing<double>(Absence::NotFinite);
        const std::uint32_t bits = RatioBits(mass);
        if (!exists_ || bits - 1u >= 0x7F7FFFFFu) return Missing<double>(Absence::MassRatioNotPositive);
        return Present(Speed(bits));
    }

    // The gap at a state, continuous minus the program's speed, where it exists.
    // A state's speed is infinite only when V0 is (a finite speed that
    // overflows is a fault, never a state), and then no gap exists at all.
    bool GapAt(float mass, float speed, double& gap) const {
        const std::uint32_t bits = RatioBits(mass);
        // The mass finite, not zero, on M0's side of zero.
        if (!exists_ || bits - 1u >= 0x7F7FFFFFu) return false;
        // (V0 − V) + u·ln(M0/M) rather than the continuous speed minus V:
        // no cancellation of two large speeds, and V0 − V is ready long before
        // the logarithm.
        gap = Continuous(startSpeed_ - static_cast<double>(speed), bits);
        return true;
    }

private:
    // The mass's bits with M0's sign taken off: |M| when M0/M > 0, and
    // 0x80000000 or more when the signs differ.
    std::uint32_t RatioBits(float mass) const { return std::bit_cast<std::uint32_t>(mass) ^ startSign_; }

    // base + u·ln(M0/M), with ln M0 − ln M by parts: (base + u·high) −
    // u·series, where high (the exponents' and the table's parts and M0's
    // series) comes early from the bits and the mass's own small series
    // last, so that the recording loop waits the least for it. At M = M0
    // the ship has gained nothing, exactly.
    double Continuous(double base, std::uint32_t bits) const {
        if (bits == startBits_) return base;
        const SingleLog log = LogOfSingleBits(logs_, bits);
        const double high = (static_cast<double>(startLog_.exponent - log.exponent) * Ln2 +
                             (startLog_.tableLog - log.tableLog)) +
                            startLog_.series;
        return (base + gasSpeed_ * high) - gasSpeed_ * log.series;
    }
    double Speed(std::uint32_t bits) const { return Continuous(startSpeed_, bits); }

    const LogTableRow* logs_;
    double startSpeed_;
    double gasSpeed_;
    std::uint32_t startSign_;
    std::uint32_t startBits_;  // |M0|
    bool inputsFinite_;
    bool exists_;  // the inputs finite and M0 != 0
    SingleLog startLog_;
};

// Runs until the run ends, checking `stop` every few thousand steps; nothing
// when it was requested first.
template <class Visit>
std::optional<EjectionOutcome> AdvanceToEnd(detail::Stepper& run, std::stop_token stop, Visit&& visit,
                                            bool& visitorStopped) {
    std::optional<EjectionOutcome> ended;
    visitorStopped = false;
    if (!stop.stop_possible()) {
        if (detail::Advance(run, detail::Unlimited{}, ended, visit) == detail::Pause::ByVisitor) {
            visitorStopped = true;
        }
        return ended;
    }
    for (;;) {
        if (stop.stop_requested()) return std::nullopt;
        const detail::Pause pause = detail::Advance(run, run.count + StopCheckSteps, ended, visit);
        if (pause == detail::Pause::Ended) return ended;
        if (pause == detail::Pause::ByVisitor) {
            visitorStopped = true;
            return std::nullopt;
        }
    }
}

EjectionState StateOf(float portion, float speed, float mass, std::int64_t count) {
    return EjectionState{count, speed, mass, detail::GasMassAfter(portion, count)};
}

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

}  // namespace

std::optional<EjectionOutcome> WalkEjections(const EjectionInput& input, float targetSpeed,
                                             const std::function<bool(const EjectionState&)>& visit,
                                             std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    if (!visit(StateOf(input.PortionMass, input.StartSpeed, input.ShipMass, 0))) return std::nullopt;
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    const float portion = input.PortionMass;
    bool visitorStopped = false;
    return AdvanceToEnd(
        run, stop,
        [&](float speed, float mass, std::int64_t count) { return visit(StateOf(portion, speed, mass, count)); },
        visitorStopped);
}

std::optional<EjectionOutcome> RunEjections(const EjectionInput& input, float targetSpeed, std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) return early;
    bool visitorStopped = false;
    return AdvanceToEnd(run, stop, detail::NoVisit{}, visitorStopped);
}

namespace {

// Runs one block's steps and summarises their states. A function of its
// own, so that the compiler gives the step loop its registers instead of
// sharing them with the recording around it; the summary's arithmetic then
// runs in the shadow of the step's division.
//
// Where every gain of the block has one sign (u·m != 0 and the mass keeps
// its sign), the speeds only rise or only fall, and their extremes are the
// block's first and last speeds: the loop then leaves them alone.
template <bool Monotone>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
detail::Pause RecordBlock(detail::Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended,
                          const ContinuousModel& sharedModel, BlockSummary& summary) {
    const ContinuousModel model = sharedModel;
    Spread<float> speeds;
    Spread<double> gaps;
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
detail::Pause StepBlock(detail::Stepper& run, std::int64_t limit, std::optional<EjectionOutcome>& ended) {
    return detail::Advance(run, limit, ended, detail::NoVisit{});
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
            const detail::Stepper run =
                detail::Resume(input_, targetSpeed_, entry.start.speed, entry.start.mass, block * BlockSteps);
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

std::optional<RecordedRun> RecordedRun::Record(const EjectionInput& input, float targetSpeed,
                                               std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    auto data = std::make_unique<Data>(input, targetSpeed);
    data->checkpoints.push_back(Checkpoint{input.StartSpeed, input.ShipMass});
    detail::Stepper run;
    if (auto early = detail::Start(input, targetSpeed, run)) {
        data->outcome = *early;
        return RecordedRun(std::move(data));
    }
    // Copies the loop can keep in registers: nothing it stores can change them.
    const ContinuousModel model = data->model;
    std::optional<EjectionOutcome> ended;
    // The first blocks are summarised here, in the step loop's shadow; a run
    // that goes on past them gets helpers, when there is a core for them.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = cores > 1 ? std::min(cores - 1, 6u) : 0u;
    std::optional<BlockHelpers> helping;
    for (std::int64_t block = 0;; ++block) {
        if ((block & 3) == 0 && stop.stop_requested()) return std::nullopt;
        const std::int64_t blockStart = run.count;
        detail::Pause pause;
        if (block < InlineBlocks || helpers == 0) {
            BlockSummary summary;
            pause = GainsKeepSign(run, BlockSteps)
                        ? RecordBlock<true>(run, blockStart + BlockSteps, ended, model, summary)
                        : RecordBlock<false>(run, blockStart + BlockSteps, ended, model, summary);
            if (run.count > blockStart) data->blocks.push_back(summary);
        } else {
            if (!helping) {
                helping.emplace(input, targetSpeed, data->model, helpers);
                helping->Begin(block);
            }
            const Checkpoint start = data->checkpoints[static_cast<std::size_t>(block)];
            pause = StepBlock(run, blockStart + BlockSteps, ended);
            if (run.count > blockStart) helping->Hand(block, start, run.count, data->blocks);
        }
        if (run.count == static_cast<std::int64_t>(data->checkpoints.size()) * BlockSteps) {
            data->checkpoints.push_back(Checkpoint{run.speed, run.mass});
        }
        if (pause == detail::Pause::Ended) break;
    }
    if (helping) helping->Finish((run.count + BlockSteps - 1) / BlockSteps, data->blocks);
    data->outcome = *ended;
    data->checkpoints.shrink_to_fit();
    data->blocks.shrink_to_fit();
    return RecordedRun(std::move(data));
}

const EjectionInput& RecordedRun::input() const { return data_->input; }
float RecordedRun::targetSpeed() const { return data_->targetSpeed; }
const EjectionOutcome& RecordedRun::outcome() const { return data_->outcome; }
std::int64_t RecordedRun::count() const { return data_->Count(); }

EjectionState RecordedRun::StateAt(std::int64_t n) const {
    if (n < 0 || n > count()) throw std::out_of_range("RecordedRun::StateAt: no such state");
    EjectionState state{};
    const float portion = data_->input.PortionMass;
    data_->Replay(n, n, [&](float speed, float mass, std::int64_t c) { state = StateOf(portion, speed, mass, c); });
    return state;
}

void RecordedRun::States(std::int64_t first, std::span<EjectionState> out) const {
    if (out.empty()) return;
    const auto size = static_cast<std::int64_t>(out.size());
    if (first < 0 || first > count() || size - 1 > count() - first) {
        throw std::out_of_range("RecordedRun::States: past the run's states");
    }
    const float portion = data_->input.PortionMass;
    data_->Replay(first, first + size - 1, [&](float speed, float mass, std::int64_t c) {
        out[static_cast<std::size_t>(c - first)] = StateOf(portion, speed, mass, c);
    });
}

std::vector<ColumnSummary> RecordedRun::Decimate(std::int64_t first, std::int64_t last, int columns) const {
    if (first < 0 || first > last || last > count()) {
        throw std::out_of_range("RecordedRun::Decimate: past the run's states");
    }
    if (columns < 1) throw std::invalid_argument("RecordedRun::Decimate: no columns");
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
        throw std::out_of_range("RecordedRun::DecimateAt: past the run's states");
    }
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i] <= edges[i - 1]) throw std::invalid_argument("RecordedRun::DecimateAt: edges must rise");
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

// ---------------------------------------------------------------------------
// The rocket equation beside the run.

namespace {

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

// ψ(y + delta) − ψ(y) for y > 0, delta >= 0: the sum of 1/(y + k) for
// k = 0 … delta − 1 when delta is a whole number, without adding them up.
long double DigammaStep(long double y, long double delta) {
    long double result = 0.0L;
    long double x = y + delta;
    // ψ(z) = ψ(z + 1) − 1/z lifts both arguments into the range where the
    // asymptotic series converges fast.
    constexpr long double Lifted = 20.0L;
    while (y < Lifted) {
        result += 1.0L / y;
        y += 1.0L;
        if (x < Lifted) {
            result -= 1.0L / x;
            x += 1.0L;
        }
    }
    while (x < Lifted) {
        result -= 1.0L / x;
        x += 1.0L;
    }
    // ψ(z) ~ ln z − 1/(2z) − Σ B2k / (2k z^2k)
    const auto tail = [](long double z) {
        const long double z2 = 1.0L / (z * z);
        return -0.5L / z -
               z2 * (1.0L / 12 - z2 * (1.0L / 120 - z2 * (1.0L / 252 - z2 * (1.0L / 240 - z2 * (1.0L / 132)))));
    };
    result += std::log1p((x - y) / y) + tail(x) - tail(y);
    return result;
}

// Σ 1/(a − k) for k = from … to − 1, where a − k keeps one sign over the range.
long double ReciprocalSum(long double a, std::int64_t from, std::int64_t to) {
    if (to <= from) return 0.0L;
    const auto count = static_cast<long double>(to - from);
    if (a - static_cast<long double>(to - 1) > 0) {
        // Σ 1/(a − k) = Σ_{j} 1/(a − to + 1 + j), j = 0 … count − 1
        return DigammaStep(a - static_cast<long double>(to - 1), count);
    }
    // a − k < 0: −Σ 1/(k − a)
    return -DigammaStep(static_cast<long double>(from) - a, count);
}

// The gains of the same ejections in exact arithmetic on the single inputs,
// u·m/(M0 − k·m): u·m of two singles and k·m (k < 2^29) are exact in double,
// so the mass before ejection k is one rounding away.
class ExactGains {
public:
    explicit ExactGains(const EjectionInput& input)
        : product_(static_cast<double>(input.GasSpeed) * input.PortionMass),
          startMass_(input.ShipMass),
          portion_(input.PortionMass) {}

    // The gain of ejection k, or nothing when the mass before it is zero.
    std::optional<double> At(std::int64_t k) const {
        const double massBefore = startMass_ - static_cast<double>(k) * portion_;
        if (massBefore == 0.0) return std::nullopt;
        return product_ / massBefore;
    }

private:
    double product_;
    double startMass_;
    double portion_;
};

// Past this many ejections the exact count comes from the closed form alone.
constexpr std::int64_t DirectSumLimit = std::int64_t{1} << 26;
// Counts beyond this are taken as never passing.
constexpr std::int64_t CountCeiling = std::int64_t{1} << 62;

// The smallest N with V0 + Σ_{k<N} u·m/(M0 − k·m) > target, inputs finite,
// V0 <= target, u != 0.
Quantity<std::int64_t> ExactCountToPass(const EjectionInput& input, float targetSpeed) {
    const double startMass = input.ShipMass;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;
    if (portion == 0.0 || startMass == 0.0) return Missing<std::int64_t>(Absence::NeverPasses);
    const double needed = static_cast<double>(targetSpeed) - static_cast<double>(input.StartSpeed);
    // With a = M0/m the gains are u/(a − k): while k < a they have u's sign,
    // past it the other one.
    const long double a = static_cast<long double>(startMass) / static_cast<long double>(portion);
    const bool positiveBefore = gasSpeed > 0;
    if (a < 0 && positiveBefore) return Missing<std::int64_t>(Absence::NeverPasses);  // every gain negative
    // The first ejection whose mass before it has left M0's side of zero.
    std::int64_t crossing = CountCeiling;
    bool hitsZero = false;
    if (a > 0) {
        const long double ceilA = std::ceil(a);
        if (ceilA < static_cast<long double>(CountCeiling)) {
            crossing = static_cast<std::int64_t>(ceilA);
            hitsZero = ceilA == a;
        }
    }
    // The range of N in which the sum rises and can pass the target.
    std::int64_t low = 1;
    std::int64_t high = CountCeiling;
    if (a > 0 && positiveBefore) {
        high = crossing;  // after it every gain is negative
    } else if (a > 0) {
        if (hitsZero) return Missing<std::int64_t>(Absence::NeverPasses);  // the mass runs out exactly
        low = crossing + 1;                                                // falling until then
    }
    const auto closedSum = [&](std::int64_t n) -> long double {
        long double h;
        if (a > 0 && n > crossing) {
            h = ReciprocalSum(a, 0, crossing) + ReciprocalSum(a, crossing, n);
        } else {
            h = ReciprocalSum(a, 0, n);
        }
        return static_cast<long double>(gasSpeed) * h;
    };
    const long double target = needed;
    if (!(closedSum(high) > target)) return Missing<std::int64_t>(Absence::NeverPasses);
    // Smallest n in [low, high] with closedSum(n) > target.
    std::int64_t lo = low;
    std::int64_t hi = high;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (closedSum(mid) > target) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    std::int64_t estimate = lo;
    if (estimate <= DirectSumLimit) {
        // Near the edge the closed form may be off by a rounding: add the
        // exact gains one by one instead.
        const ExactGains gains(input);
        CompensatedSum sum;
        const std::int64_t until = std::min(DirectSumLimit, estimate + 1024);
        for (std::int64_t k = 0; k < until; ++k) {
            const std::optional<double> gain = gains.At(k);
            if (!gain) return Missing<std::int64_t>(Absence::NeverPasses);
            sum.Add(*gain);
            if (k + 1 >= low && sum.Value() > needed) return Present<std::int64_t>(k + 1);
        }
    }
    return Present<std::int64_t>(estimate);
}

}  // namespace

Quantity<double> ContinuousSpeedAt(const EjectionInput& input, float mass) {
    return ContinuousModel(input).SpeedAt(mass);
}

Quantity<double> ContinuousGapAt(const EjectionInput& input, float mass, float speed) {
    const ContinuousModel model(input);
    const Quantity<double> continuous = model.SpeedAt(mass);
    if (!continuous.Value) return continuous;
    if (!std::isfinite(speed)) return Missing<double>(Absence::NotFinite);
    double gap = 0;
    model.GapAt(mass, speed, gap);
    return Present(gap);
}

RocketComparison CompareWithRocketEquation(const EjectionInput& input, float targetSpeed,
                                           const EjectionOutcome& outcome) {
    RocketComparison c;
    const EjectionResult& state = outcome.state;
    const bool finite = AllFinite(input) && std::isfinite(targetSpeed);
    const double startMass = input.ShipMass;
    const double startSpeed = input.StartSpeed;
    const double portion = input.PortionMass;
    const double gasSpeed = input.GasSpeed;

    c.ContinuousSpeed = ContinuousSpeedAt(input, state.ShipMass);

    // The same ejections, exactly.
    if (!AllFinite(input)) {
        c.ExactSpeed = Missing<double>(Absence::NotFinite);
    } else {
        const ExactGains gains(input);
        CompensatedSum sum(startSpeed);
        bool zeroMass = false;
        for (std::int64_t k = 0; k < state.EjectionCount; ++k) {
            const std::optional<double> gain = gains.At(k);
            if (!gain) {
                zeroMass = true;
                break;
            }
            sum.Add(*gain);
        }
        const double value = sum.Value();
        if (zeroMass) {
            c.ExactSpeed = Missing<double>(Absence::MassRatioNotPositive);
        } else if (!std::isfinite(value)) {
            c.ExactSpeed = Missing<double>(Absence::NotFinite);
        } else {
            c.ExactSpeed = Present(value);
        }
    }

    if (!finite) {
        c.ExactCount = Missing<std::int64_t>(Absence::NotFinite);
    } else if (startSpeed > targetSpeed) {
        c.ExactCount = Present<std::int64_t>(0);
    } else if (gasSpeed == 0.0) {
        c.ExactCount = Missing<std::int64_t>(Absence::ZeroGasSpeed);
    } else {
        c.ExactCount = ExactCountToPass(input, targetSpeed);
    }

    // Where the continuous ship passes the target.
    if (!finite) {
        c.ContinuousTargetMass = Missing<double>(Absence::NotFinite);
    } else if (startSpeed > targetSpeed) {
        c.ContinuousTargetMass = Missing<double>(Absence::StartAboveTarget);
    } else if (gasSpeed == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::ZeroGasSpeed);
    } else if (startMass == 0.0) {
        c.ContinuousTargetMass = Missing<double>(Absence::MassRatioNotPositive);
    } else {
        const double mass = startMass * std::exp(-(static_cast<double>(targetSpeed) - startSpeed) / gasSpeed);
        c.ContinuousTargetMass = std::isfinite(mass) ? Present(mass) : Missing<double>(Absence::NotFinite);
    }
    if (!c.ContinuousTargetMass.Value) {
        c.ContinuousPortions = Missing<double>(c.ContinuousTargetMass.Why);
    } else {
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
        const double gain = *c.ContinuousSpeed.Value - startSpeed;
        if (gain == 0.0) {
            c.GapPercent = Missing<double>(Absence::NoSpeedGain);
        } else {
            const double percent = 100.0 * *c.Gap.Value / gain;
            c.GapPercent = std::isfinite(percent) ? Present(percent) : Missing<double>(Absence::NotFinite);
        }
    }
    return c;
}

// ---------------------------------------------------------------------------
// How the run converges as the portions shrink.

bool RunConvergence(const EjectionInput& input, float targetSpeed, int maxK, int threads, std::stop_token stop,
                    const std::function<void(const ConvergenceRow&)>& onRow) {
    if (maxK < 0 || maxK > 20) throw std::invalid_argument("RunConvergence: maxK must lie in 0 … 20");
    if (threads < 0) throw std::invalid_argument("RunConvergence: a negative thread count");
    const int rows = maxK + 1;
    int workers = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    workers = std::clamp(workers, 1, rows);

    // The workers stop on the caller's request, or when a row's handler threw.
    std::stop_source cancel;
    const std::stop_callback forward(stop, [&cancel] { cancel.request_stop(); });
    const std::stop_token token = cancel.get_token();
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex errorMutex;
    std::exception_ptr error;

    const auto work = [&] {
        for (;;) {
            if (token.stop_requested()) return;
            const int k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= rows) return;
            EjectionInput rowInput = input;
            // Halving a single is exact unless the result is subnormal.
            rowInput.PortionMass = std::ldexp(input.PortionMass, -k);
            const std::optional<EjectionOutcome> outcome = RunEjections(rowInput, targetSpeed, token);
            if (!outcome) return;
            const ConvergenceRow row{k, rowInput.PortionMass, *outcome,
                                     ContinuousSpeedAt(rowInput, outcome->state.ShipMass),
                                     ContinuousGapAt(rowInput, outcome->state.ShipMass, outcome->state.Speed)};
            try {
                onRow(row);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                cancel.request_stop();
                return;
            }
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(workers));
        for (int i = 0; i < workers; ++i) pool.emplace_back(work);
    }
    if (error) std::rethrow_exception(error);
    return done.load() == rows;
}

}  // namespace zarvel
