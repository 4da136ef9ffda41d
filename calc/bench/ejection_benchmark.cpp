// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times RunEjections against its floor: the same arithmetic and stop tests in
// a plain loop with no fault handling. Reports nanoseconds per ejection, heap
// allocations per run, and at the end the ratio of each input to its floor.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "calc/ejection.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

// Counts heap allocations so that the report shows the loop makes none.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zarvel::EjectionInput;
using zarvel::EjectionResult;

// The floor: what the calculation costs with nothing but its own arithmetic.
EjectionResult PlainEjections(const EjectionInput& input, float targetSpeed) {
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    float speed = input.StartSpeed;
    float mass = input.ShipMass;
    std::int64_t count = 0;
    while (!(speed > targetSpeed)) {
        const float nextSpeed = static_cast<float>(product / mass + speed);
        const float nextMass = static_cast<float>(static_cast<double>(mass) - input.PortionMass);
        if (nextSpeed == speed && nextMass == mass) break;
        speed = nextSpeed;
        mass = nextMass;
        ++count;
    }
    const float gas = static_cast<float>(static_cast<double>(input.PortionMass) * count);
    return {speed, mass, gas, count};
}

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
    const long long allocationsBefore = allocations.load();
    std::int64_t ejections = run(input.values, input.target);
    const long long allocationsPerRun = allocations.load() - allocationsBefore;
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
