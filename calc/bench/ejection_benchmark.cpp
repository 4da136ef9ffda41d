// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times RunEjections against its floor: the same arithmetic and stop tests in
// a plain loop with no fault handling. Reports nanoseconds per ejection, heap
// allocations per run, and at the end the ratio of each input to its floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calc/bench/bench_support.h"
#include "calc/ejection.h"

namespace {

using zarvel::EjectionInput;
using zarvel::bench::PlainEjections;

struct Input {
    const char* name;
    EjectionInput values;
    float target;
};

const Input inputs[] = {
    {"textbook_977", {1000, 0, 1, 3000}, zarvel::EscapeSpeed},
    {"small_portions_48805", {50000, 0, 1, 3000}, zarvel::EscapeSpeed},
    {"never_reaches_30M", {16777215, 0, 2, 1}, zarvel::EscapeSpeed},
    {"heavy_ship_16M", {16777216, 0, 1, 3000}, zarvel::EscapeSpeed},
};

template <typename Run>
void Time(benchmark::State& state, const Input& input, Run run) {
    // One run outside the timing, to count what it allocates.
    const long long allocationsBefore = zarvel::bench::HeapUsed().allocations;
    std::int64_t ejections = run(input.values, input.target);
    const long long allocationsPerRun = zarvel::bench::HeapUsed().allocations - allocationsBefore;
    for (auto _ : state) {
        EjectionInput values = input.values;
        benchmark::DoNotOptimize(values);
        ejections = run(values, input.target);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ejections"] = static_cast<double>(ejections);
    // Seconds per ejection, shown with an SI prefix ("3.1n" is 3.1 ns).
    state.counters["time_per_ejection"] = benchmark::Counter(static_cast<double>(ejections) * runs,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_run"] = static_cast<double>(allocationsPerRun);
}

// Prints what the console reporter prints, then each input's ratio to its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %14s %14s %8s\n", "input", "RunEjections", "floor", "ratio");
        for (const Input& input : inputs) {
            const auto ours = seconds_.find(std::string("RunEjections/") + input.name);
            const auto floor = seconds_.find(std::string("Floor/") + input.name);
            if (ours == seconds_.end() || floor == seconds_.end()) continue;
            std::printf("%-24s %11.3f ms %11.3f ms %8.3f\n", input.name, ours->second * 1e3, floor->second * 1e3,
                        ours->second / floor->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Input& input : inputs) {
        benchmark::RegisterBenchmark((std::string("RunEjections/") + input.name).c_str(), [&input](
                                                                                              benchmark::State& state) {
            Time(state, input,
                 [](const EjectionInput& v, float t) { return zarvel::RunEjections(v, t).state.EjectionCount; });
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Floor/") + input.name).c_str(), [&input](benchmark::State& state) {
            Time(state, input, [](const EjectionInput& v, float t) { return PlainEjections(v, t).EjectionCount; });
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
