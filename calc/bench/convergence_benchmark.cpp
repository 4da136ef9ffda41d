// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the convergence series against its floors. A row, run as the series
// runs it (on a worker, looking at a stop that could come, with its exact
// columns), beside a plain loop of the same arithmetic, which must end at the
// same bits and count. The whole series, exact columns and all, on one thread
// beside the plain loops of all its rows one after the other, which must end
// where the series' rows do; on P threads beside ⌈rows / P⌉ × the longest
// row's plain loop, what P CPUs cannot beat with rows of that length, and
// beside the plain loops on as many threads, with the CPUs each had (CPU time
// over wall time: a shared machine gives P threads less than P CPUs). At the
// end it prints each figure beside its floor and their ratio, the median of
// the rounds' ratios: run with --benchmark_enable_random_interleaving=true, a
// round times each benchmark once, in a shuffled order, so that a figure and
// its floor see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc/bench/bench_support.h"
#include "calc/convergence.h"
#include "calc/cpu_count.h"

namespace {

using zarvel::ConvergenceRow;
using zarvel::EjectionInput;
using zarvel::EjectionResult;

struct Series {
    const char* name;
    EjectionInput input;
    float target;
    int maxK;
    std::vector<int> timedRows;  // the rows timed one by one beside their floor
    int longestRow;              // one of them, the series' longest
};

// Equal rows: from m = 2^-15 on, the mass 1000 stops moving at half an ulp and
// every row ends unreachable after the same 18 175 318 steps. Doubling rows:
// the textbook run with 977 × 2^K steps, the last (16 M) as long as all the
// others.
const Series series[] = {
    {"equal_rows", {1000, 0, 3.0517578125e-05f, 3000}, zarvel::EscapeSpeed, 20, {0, 20}, 20},
    {"doubling_rows", {1000, 0, 1, 3000}, zarvel::EscapeSpeed, 14, {12, 14}, 14},
};

EjectionInput RowInput(const Series& s, int k) {
    EjectionInput input = s.input;
    input.PortionMass = std::ldexp(s.input.PortionMass, -k);
    return input;
}

// The floor of a row: its arithmetic and stop tests in a plain loop with no
// fault handling and no stop to look at. Out of line, so that the row's floor
// and the series' run the very same code.
[[gnu::noinline]] EjectionResult PlainRow(const EjectionInput& input, float targetSpeed) {
    return zarvel::bench::PlainEjections(input, targetSpeed);
}

// A stop that could come and never does: the loops look at it as the study
// window's do at its token. A flag, so that a build without threads times the
// same loops.
const std::atomic<bool> never{false};

// A row as the series computes it: the series of that row alone (its portion
// already halved K times), on one worker, looking at `never`.
ConvergenceRow SeriesRow(const EjectionInput& rowInput, float targetSpeed, zarvel::Cancellation stop) {
    std::optional<ConvergenceRow> row;
    zarvel::RunConvergence(rowInput, targetSpeed, 0, 1, stop, [&](const ConvergenceRow& done) { row = done; });
    return *row;
}

bool SameBits(const EjectionResult& a, const EjectionResult& b) {
    return std::bit_cast<std::uint32_t>(a.Speed) == std::bit_cast<std::uint32_t>(b.Speed) &&
           std::bit_cast<std::uint32_t>(a.ShipMass) == std::bit_cast<std::uint32_t>(b.ShipMass) &&
           a.EjectionCount == b.EjectionCount;
}

void Row(benchmark::State& state, const Series& s, int k) {
    const EjectionInput rowInput = RowInput(s, k);
    std::int64_t ejections = 0;
    for (auto _ : state) {
        EjectionInput input = rowInput;
        benchmark::DoNotOptimize(input);
        ejections = SeriesRow(input, s.target, never).Outcome.state.EjectionCount;
    }
    state.counters["ejections"] = static_cast<double>(ejections);
    state.counters["time_per_ejection"] = benchmark::Counter(static_cast<double>(ejections) *
                                                                 static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Floor(benchmark::State& state, const Series& s, int k) {
    const EjectionInput rowInput = RowInput(s, k);
    // A floor that ends elsewhere measures some other calculation.
    if (!SameBits(PlainRow(rowInput, s.target), SeriesRow(rowInput, s.target, never).Outcome.state)) {
        state.SkipWithError("the floor does not end where the series row does");
        return;
    }
    std::int64_t ejections = 0;
    for (auto _ : state) {
        EjectionInput input = rowInput;
        benchmark::DoNotOptimize(input);
        ejections = PlainRow(input, s.target).EjectionCount;
    }
    state.counters["ejections"] = static_cast<double>(ejections);
    state.counters["time_per_ejection"] = benchmark::Counter(static_cast<double>(ejections) *
                                                                 static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WholeSeries(benchmark::State& state, const Series& s) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const bool complete = zarvel::RunConvergence(s.input, s.target, s.maxK, threads, never,
                                                     [](const ConvergenceRow& row) { benchmark::DoNotOptimize(row); });
        if (!complete) state.SkipWithError("the series did not finish");
    }
}

// The floor of the series: its rows' plain loops, with nothing of the exact
// columns, one after the other on one thread, or on P threads each taking the
// next row as it is free, as the series' workers do.
void SeriesFloor(benchmark::State& state, const Series& s) {
    // The series' rows, exact columns and all, must be the ones the plain
    // loops end at.
    std::map<int, ConvergenceRow> rows;
    zarvel::RunConvergence(s.input, s.target, s.maxK, 1, never,
                           [&](const ConvergenceRow& row) { rows.emplace(row.K, row); });
    for (int k = 0; k <= s.maxK; ++k) {
        const auto row = rows.find(k);
        if (row == rows.end() || !row->second.Exact.Count.Value ||
            !SameBits(PlainRow(RowInput(s, k), s.target), row->second.Outcome.state)) {
            state.SkipWithError("the floor does not end where the series' rows do");
            return;
        }
    }
    const auto plainRows = [&s](std::atomic<int>& next) {
        for (int k = next++; k <= s.maxK; k = next++) {
            EjectionInput input = RowInput(s, k);
            benchmark::DoNotOptimize(input);
            benchmark::DoNotOptimize(PlainRow(input, s.target));
        }
    };
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<int> next{0};
        if (threads == 1) {
            plainRows(next);
            continue;
        }
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(threads));
        for (int i = 0; i < threads; ++i) pool.emplace_back([&] { plainRows(next); });
    }
}

// What the exact columns of a whole series cost: every row's exact pass.
void ExactColumns(benchmark::State& state, const Series& s) {
    for (auto _ : state) {
        for (int k = 0; k <= s.maxK; ++k) {
            EjectionInput input = RowInput(s, k);
            benchmark::DoNotOptimize(input);
            benchmark::DoNotOptimize(zarvel::PassInExactArithmetic(input, s.target));
        }
    }
}

// The rounds of each figure: on a shared machine a figure moves by a tenth
// from one round to the next, and the median of nine ratios by much less.
constexpr int Rounds = 9;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

std::vector<int> ThreadCounts() {
    std::vector<int> counts{1, 2};
    if (zarvel::UsableCpuCount() > 4) counts.push_back(4);
    if (zarvel::UsableCpuCount() > 2) counts.push_back(zarvel::UsableCpuCount());
    return counts;
}

// Prints what the console reporter prints, then each figure beside its floor:
// their medians and the median of the rounds' ratios (a figure's repetition i
// against its floor's repetition i, which interleaving puts in one round).
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            seconds_[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            cpuSeconds_[name].push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "row (one thread)", "series row", "floor", "ratio");
        for (const Series& s : series) {
            for (const int k : s.timedRows) {
                const std::string row = RowName(s, k);
                Line(row, Find("Row/" + row), Find("Floor/" + row), 1);
            }
        }
        std::printf("\n%-32s %12s %12s %8s   %s\n", "series, exact columns and all", "measured", "floor", "ratio",
                    "floor");
        for (const Series& s : series) {
            const int rows = s.maxK + 1;
            for (const int threads : ThreadCounts()) {
                const std::vector<double>* measured = Find(SeriesName(s, threads));
                const std::string what = s.name + std::string(", ") + std::to_string(threads) + " CPUs";
                const std::vector<double>* plainRows = Find(FloorName(s, threads));
                if (threads == 1) {
                    Line(what, measured, plainRows, 1, "Σ rows' plain loops");
                } else {
                    const int rounds = (rows + threads - 1) / threads;
                    Line(what, measured, Find("Floor/" + RowName(s, s.longestRow)), rounds,
                         std::to_string(rounds) + " × the longest row's plain loop");
                    // What the machine gives P threads: the same plain loops on them.
                    Line("", measured, plainRows, 1, "the rows' plain loops on as many threads");
                    CpusHad(SeriesName(s, threads), FloorName(s, threads), FloorName(s, 1));
                }
            }
        }
    }

    static std::string RowName(const Series& s, int k) { return s.name + std::string("/K:") + std::to_string(k); }

    static std::string SeriesName(const Series& s, int threads) {
        return "Series/" + std::string(s.name) + "/threads:" + std::to_string(threads);
    }

    static std::string FloorName(const Series& s, int threads) {
        return "Floor/series/" + std::string(s.name) + "/threads:" + std::to_string(threads);
    }

private:
    // How many CPUs the series and its plain loops had on P threads (their
    // process's CPU time over their wall time, medians): on a shared machine
    // P threads may get much less than P CPUs, and the ⌈rows / P⌉ floor then
    // says more about the machine than about the series. Beside it, the CPU
    // time each spent over the plain loops on one thread in the same round:
    // what the threads cost in work, whatever the machine gave them.
    void CpusHad(const std::string& series, const std::string& plainLoops, const std::string& oneThread) const {
        const std::vector<double>* seriesWall = Find(series);
        const std::vector<double>* plainWall = Find(plainLoops);
        const std::vector<double>* oneWall = Find(oneThread);
        const auto seriesCpu = cpuSeconds_.find(series);
        const auto plainCpu = cpuSeconds_.find(plainLoops);
        if (seriesWall == nullptr || plainWall == nullptr || oneWall == nullptr || seriesCpu == cpuSeconds_.end() ||
            plainCpu == cpuSeconds_.end()) {
            return;
        }
        const auto ratios = [](const std::vector<double>& a, const std::vector<double>& b) {
            std::vector<double> r;
            for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) r.push_back(a[i] / b[i]);
            return Median(r);
        };
        std::printf("%-32s %12s %12s %8s   CPUs had: the series %.1f, the plain loops %.1f; CPU time over "
                    "the plain loops on one thread: %.3f, %.3f\n",
                    "", "", "", "", ratios(seriesCpu->second, *seriesWall), ratios(plainCpu->second, *plainWall),
                    ratios(seriesCpu->second, *oneWall), ratios(plainCpu->second, *oneWall));
    }

    const std::vector<double>* Find(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? nullptr : &found->second;
    }

    // `measured` beside `times` × `floor`, each a run's seconds round by round.
    static void Line(const std::string& what, const std::vector<double>* measured, const std::vector<double>* floor,
                     int times, const std::string& floorIs = "") {
        if (measured == nullptr || floor == nullptr) return;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(measured->size(), floor->size()); ++i) {
            ratios.push_back((*measured)[i] / (times * (*floor)[i]));
        }
        std::printf("%-32s %9.2f ms %9.2f ms %8.3f   %s\n", what.c_str(), Median(*measured) * 1e3,
                    times * Median(*floor) * 1e3, Median(ratios), floorIs.c_str());
    }

    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, std::vector<double>> cpuSeconds_;  // the process's CPU time, round by round
};

}  // namespace

int main(int argc, char** argv) {
    for (const Series& s : series) {
        for (const int k : s.timedRows) {
            const std::string row = s.name + std::string("/K:") + std::to_string(k);
            benchmark::RegisterBenchmark(("Row/" + row).c_str(), [&s, k](benchmark::State& state) { Row(state, s, k); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(Rounds);
            benchmark::RegisterBenchmark(("Floor/" + row).c_str(),
                                         [&s, k](benchmark::State& state) { Floor(state, s, k); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(Rounds);
        }
        auto* whole = benchmark::RegisterBenchmark(("Series/" + std::string(s.name)).c_str(),
                                                   [&s](benchmark::State& state) { WholeSeries(state, s); });
        whole->ArgName("threads")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Repetitions(Rounds);
        for (const int threads : ThreadCounts()) whole->Arg(threads);
        benchmark::RegisterBenchmark(("ExactColumns/" + std::string(s.name)).c_str(), [&s](benchmark::State& state) {
            ExactColumns(state, s);
        })->Unit(benchmark::kMicrosecond);
        auto* floor = benchmark::RegisterBenchmark(("Floor/series/" + std::string(s.name)).c_str(),
                                                   [&s](benchmark::State& state) { SeriesFloor(state, s); });
        floor->ArgName("threads")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Repetitions(Rounds);
        for (const int threads : ThreadCounts()) floor->Arg(threads);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
