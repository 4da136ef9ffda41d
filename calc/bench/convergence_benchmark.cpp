// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the convergence series against its floors. A row, run as the series
// runs it (on a worker, looking at a stop that could come), beside a plain loop of
// the same arithmetic, which must end at the same bits and count; and the
// whole series on P threads beside what P CPUs at one row's own speed cannot
// beat: the rows dealt out in order to the next free CPU, each taking its own
// measured time, which for equal rows is ⌈rows / P⌉ × the longest row. At the
// end it prints each figure beside its floor and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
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
};

// Equal rows: from m = 2^-15 on, the mass 1000 stops moving at half an ulp and
// every row ends unreachable after about as many steps. Doubling rows: the
// textbook run with 977 × 2^K steps, the last (16 M) as long as all the others.
const Series series[] = {
    {"equal_rows", {1000, 0, 3.0517578125e-05f, 3000}, zarvel::EscapeSpeed, 20, {0, 20}},
    {"doubling_rows", {1000, 0, 1, 3000}, zarvel::EscapeSpeed, 14, {12, 14}},
};

EjectionInput RowInput(const Series& s, int k) {
    EjectionInput input = s.input;
    input.PortionMass = std::ldexp(s.input.PortionMass, -k);
    return input;
}

// The floor of a row: its arithmetic and stop tests in a plain loop with no
// fault handling and no stop to look at.
using zarvel::bench::PlainEjections;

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
    if (!SameBits(PlainEjections(rowInput, s.target), SeriesRow(rowInput, s.target, never).Outcome.state)) {
        state.SkipWithError("the floor does not end where the series row does");
        return;
    }
    std::int64_t ejections = 0;
    for (auto _ : state) {
        EjectionInput input = rowInput;
        benchmark::DoNotOptimize(input);
        ejections = PlainEjections(input, s.target).EjectionCount;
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

// Each row's own time, as the series computes it on one thread: the fastest
// of three, since a shared machine only ever adds time.
std::vector<double> RowSeconds(const Series& s) {
    std::vector<double> seconds;
    for (int k = 0; k <= s.maxK; ++k) {
        const EjectionInput rowInput = RowInput(s, k);
        double fastest = 1e300;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SeriesRow(rowInput, s.target, never));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
        seconds.push_back(fastest);
    }
    return seconds;
}

// The rows taken in order by whichever of P CPUs is free first, each for its
// own time: the series can do no better with the workers it has.
double ScheduleFloor(const std::vector<double>& rowSeconds, int cpus) {
    std::vector<double> busyUntil(static_cast<std::size_t>(std::max(cpus, 1)), 0.0);
    for (const double row : rowSeconds) {
        *std::min_element(busyUntil.begin(), busyUntil.end()) += row;
    }
    return *std::max_element(busyUntil.begin(), busyUntil.end());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

std::vector<int> ThreadCounts() {
    std::vector<int> counts{1, 2};
    if (zarvel::UsableCpuCount() > 2) counts.push_back(zarvel::UsableCpuCount());
    return counts;
}

// Prints what the console reporter prints, then each figure beside its floor:
// the median of its repetitions, which may come interleaved.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            seconds_[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "row (one thread)", "series row", "floor", "ratio");
        for (const Series& s : series) {
            for (const int k : s.timedRows) {
                const std::string row = s.name + std::string("/K:") + std::to_string(k);
                Line(row, "Row/" + row, "Floor/" + row);
            }
        }
        std::printf("\n%-28s %12s %12s %8s %14s\n", "series", "measured", "floor", "ratio", "rounds×longest");
        for (const Series& s : series) {
            bool timed = false;
            for (const int threads : ThreadCounts()) {
                timed = timed || seconds_.count(SeriesName(s, threads)) > 0;
            }
            if (!timed) continue;
            const std::vector<double> rows = RowSeconds(s);
            const double longest = *std::max_element(rows.begin(), rows.end());
            for (const int threads : ThreadCounts()) {
                const auto found = seconds_.find(SeriesName(s, threads));
                if (found == seconds_.end()) continue;
                const double measured = Median(found->second);
                const double floor = ScheduleFloor(rows, threads);
                const int rounds = (static_cast<int>(rows.size()) + threads - 1) / threads;
                std::printf("%-28s %9.1f ms %9.1f ms %8.3f %11.1f ms\n",
                            (s.name + std::string(", ") + std::to_string(threads) + " CPUs").c_str(), measured * 1e3,
                            floor * 1e3, measured / floor, rounds * longest * 1e3);
            }
        }
    }

    static std::string SeriesName(const Series& s, int threads) {
        return "Series/" + std::string(s.name) + "/threads:" + std::to_string(threads);
    }

private:
    void Line(const std::string& what, const std::string& ours, const std::string& floor) {
        const auto a = seconds_.find(ours);
        const auto b = seconds_.find(floor);
        if (a == seconds_.end() || b == seconds_.end()) return;
        const double measured = Median(a->second);
        const double base = Median(b->second);
        std::printf("%-28s %9.2f ms %9.2f ms %8.3f\n", what.c_str(), measured * 1e3, base * 1e3, measured / base);
    }

    std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Series& s : series) {
        for (const int k : s.timedRows) {
            const std::string row = s.name + std::string("/K:") + std::to_string(k);
            benchmark::RegisterBenchmark(("Row/" + row).c_str(), [&s, k](benchmark::State& state) { Row(state, s, k); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5);
            benchmark::RegisterBenchmark(("Floor/" + row).c_str(),
                                         [&s, k](benchmark::State& state) { Floor(state, s, k); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5);
        }
        auto* whole = benchmark::RegisterBenchmark(("Series/" + std::string(s.name)).c_str(),
                                                   [&s](benchmark::State& state) { WholeSeries(state, s); });
        whole->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
        for (const int threads : ThreadCounts()) whole->Arg(threads);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
