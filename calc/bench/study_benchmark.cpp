// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times the study engine on the slowest input known (16777215 / 0 / 2 / 1,
// 30 411 287 ejections): the recording pass against RunEjections alone, one
// state, one step (against a step of the textbook's run) and a range of
// states from the recording, decimated series of any
// range, the memory the recording holds; and the convergence series on one
// and on four threads with how soon it stops after a cancel. At the end it
// prints each figure beside its goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "calc/run_step.h"

namespace {

using zarvel::EjectionInput;
using zarvel::RecordedRun;

constexpr EjectionInput Slowest{16777215, 0, 2, 1};
constexpr EjectionInput Converging{1000, 0, 3.0517578125e-05f, 3000};
constexpr int ConvergenceK = 20;

const RecordedRun& SlowestRecorded() {
    static const RecordedRun run = *RecordedRun::Record(Slowest, zarvel::EscapeSpeed);
    return run;
}

void RunSlowest(benchmark::State& state) {
    for (auto _ : state) {
        EjectionInput input = Slowest;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(zarvel::RunEjections(input, zarvel::EscapeSpeed));
    }
}

void RecordSlowest(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        EjectionInput input = Slowest;
        benchmark::DoNotOptimize(input);
        const auto run = RecordedRun::Record(input, zarvel::EscapeSpeed);
        bytes = run->RecordedBytes();
        benchmark::DoNotOptimize(run);
    }
    state.counters["recorded_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Random states all over the run.
void StateAt(benchmark::State& state) {
    const RecordedRun& run = SlowestRecorded();
    std::mt19937_64 random(1);
    for (auto _ : state) {
        const auto n = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(run.count() + 1));
        benchmark::DoNotOptimize(run.StateAt(n));
    }
}

// 100 consecutive states from a random place, as a table's repaint asks.
void HundredStates(benchmark::State& state) {
    const RecordedRun& run = SlowestRecorded();
    std::mt19937_64 random(2);
    std::vector<zarvel::EjectionState> states(100);
    for (auto _ : state) {
        const auto first = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(run.count() - 99));
        run.States(first, states);
        benchmark::DoNotOptimize(states.data());
    }
}

// A step as the step panel asks for it, anywhere in the run: in the slowest
// run and in the textbook's 977 steps, which must cost about the same.
void StepOf(benchmark::State& state, const RecordedRun& run) {
    std::mt19937_64 random(3);
    for (auto _ : state) {
        const auto n = 1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(run.count()));
        benchmark::DoNotOptimize(zarvel::StepOfRun(run, n));
    }
}
void StepSlowest(benchmark::State& state) { StepOf(state, SlowestRecorded()); }
void StepTextbook(benchmark::State& state) {
    static const RecordedRun run = *RecordedRun::Record(EjectionInput{1000, 0, 1, 3000}, zarvel::EscapeSpeed);
    StepOf(state, run);
}

// A range into 1000 columns: the whole run, ranges of every size at random
// places (each column edge cutting a block), and the uneven columns of an
// ln(M0/M) axis.
void DecimateWhole(benchmark::State& state) {
    const RecordedRun& run = SlowestRecorded();
    for (auto _ : state) benchmark::DoNotOptimize(run.Decimate(0, run.count(), 1000));
}

void DecimateRandomRanges(benchmark::State& state) {
    const RecordedRun& run = SlowestRecorded();
    std::mt19937_64 random(3);
    for (auto _ : state) {
        // Sizes from 1000 states to the whole run, evenly on a log scale.
        const double size = std::exp(std::uniform_real_distribution<double>(
            std::log(1000.0), std::log(static_cast<double>(run.count())))(random));
        const auto states = static_cast<std::int64_t>(size);
        const auto first = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(run.count() - states + 1));
        benchmark::DoNotOptimize(run.Decimate(first, first + states - 1, 1000));
    }
}

void DecimateLogAxis(benchmark::State& state) {
    const RecordedRun& run = SlowestRecorded();
    // Column i ends where ln(M0/M) reaches (i + 1)/1000 of its largest value
    // over the run's first, positive-mass half.
    const double m0 = Slowest.ShipMass;
    const double lastPositive = std::floor((m0 - 1.0) / Slowest.PortionMass);
    const double span = std::log(m0 / (m0 - lastPositive * Slowest.PortionMass));
    std::vector<std::int64_t> edges{0};
    for (int i = 1; i <= 1000; ++i) {
        const double mass = m0 * std::exp(-span * i / 1000.0);
        const auto edge = static_cast<std::int64_t>((m0 - mass) / Slowest.PortionMass) + 1;
        if (edge > edges.back()) edges.push_back(std::min<std::int64_t>(edge, run.count() + 1));
    }
    for (auto _ : state) benchmark::DoNotOptimize(run.DecimateAt(edges));
    state.counters["columns"] = static_cast<double>(edges.size() - 1);
}

void CompareSlowest(benchmark::State& state) {
    const auto outcome = zarvel::RunEjections(Slowest, zarvel::EscapeSpeed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zarvel::CompareWithRocketEquation(Slowest, zarvel::EscapeSpeed, outcome));
    }
}

// Every state through the callback, as the command line's table takes them.
void WalkSlowest(benchmark::State& state) {
    std::int64_t states = 0;
    for (auto _ : state) {
        states = 0;
        zarvel::WalkEjections(Slowest, zarvel::EscapeSpeed, [&](const zarvel::EjectionState& s) {
            benchmark::DoNotOptimize(s);
            ++states;
            return true;
        });
    }
    state.counters["states_per_second"] = benchmark::Counter(static_cast<double>(states) *
                                                                 static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

void Convergence(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const bool complete = zarvel::RunConvergence(Converging, zarvel::EscapeSpeed, ConvergenceK, threads, {},
                                                     [](const zarvel::ConvergenceRow& row) {
                                                         benchmark::DoNotOptimize(row);
                                                     });
        if (!complete) state.SkipWithError("the series did not finish");
    }
}

// From the cancel to RunConvergence's return, with the series under way on
// every core.
void ConvergenceCancel(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        std::stop_source cancel;
        std::optional<std::chrono::steady_clock::time_point> returned;
        std::jthread worker([&] {
            zarvel::RunConvergence(Converging, zarvel::EscapeSpeed, ConvergenceK, 0, cancel.get_token(),
                                   [](const zarvel::ConvergenceRow&) {});
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto asked = std::chrono::steady_clock::now();
        cancel.request_stop();
        worker.join();
        const double seconds = std::chrono::duration<double>(*returned - asked).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// Prints what the console reporter prints, then each figure beside its goal.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations == 0) continue;
            // Of repeated runs, the fastest: the rest of a shared machine
            // only ever adds time.
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type != Run::RT_Iteration && !fastest) continue;
            // The name without the run's settings ("/min_time:1.000" and the like).
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto& [counter, value] : run.counters) counters_[name + ":" + counter] = value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %12s %12s\n", "figure", "measured", "goal");
        Ratio("recording / RunEjections, 30 M", "RecordSlowest", "RunSlowest", 1.3);
        Time("one state", "StateAt", 1e6, "us", 50);
        Time("100 consecutive states", "HundredStates", 1e3, "ms", 1);
        Time("one step, 30 M run", "StepSlowest", 1e6, "us", 50);
        Ratio("one step, 30 M run / 977-step run", "StepSlowest", "StepTextbook", 2.0);
        Counter("recorded memory, 30 M run", "RecordSlowest:recorded_MB", "MB", 16);
        Time("whole run into 1000 columns", "DecimateWhole", 1e3, "ms", 50);
        Time("random range into 1000 columns (mean)", "DecimateRandomRanges", 1e3, "ms", 50);
        Time("ln(M0/M) axis, 1000 columns", "DecimateLogAxis", 1e3, "ms", 50);
        Ratio("convergence K=20, 4 threads / 1 thread", "Convergence/4", "Convergence/1", 0.35);
        Counter("cancel to stop, worst", "ConvergenceCancel:worst_ms", "ms", 100);
    }

private:
    void Line(const char* what, double value, const char* unit, double goal) {
        std::printf("%-52s %9.3f %-2s %9.3f %-2s %s\n", what, value, unit, goal, unit, value <= goal ? "" : "  OVER");
    }
    void Ratio(const char* what, const std::string& ours, const std::string& base, double goal) {
        if (!seconds_.count(ours) || !seconds_.count(base)) return;
        Line(what, seconds_[ours] / seconds_[base], "x", goal);
    }
    void Time(const char* what, const std::string& name, double scale, const char* unit, double goal) {
        if (seconds_.count(name)) Line(what, seconds_[name] * scale, unit, goal);
    }
    void Counter(const char* what, const std::string& name, const char* unit, double goal) {
        if (counters_.count(name)) Line(what, counters_[name], unit, goal);
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
    // The ratio compares the fastest of ten runs of each: a loop this long
    // shares its core's other half with whatever else the machine runs, and
    // the recording, which does more per step, loses more to it.
    const auto fastest = [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); };
    benchmark::RegisterBenchmark("RunSlowest", RunSlowest)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ComputeStatistics("min", fastest);
    benchmark::RegisterBenchmark("RecordSlowest", RecordSlowest)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ComputeStatistics("min", fastest);
    benchmark::RegisterBenchmark("StateAt", StateAt)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HundredStates", HundredStates)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StepSlowest", StepSlowest)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StepTextbook", StepTextbook)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DecimateWhole", DecimateWhole)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecimateRandomRanges", DecimateRandomRanges)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecimateLogAxis", DecimateLogAxis)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CompareSlowest", CompareSlowest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WalkSlowest", WalkSlowest)->Unit(benchmark::kMillisecond);
    // A few seconds a series on one thread: three of each are enough.
    benchmark::RegisterBenchmark("Convergence", Convergence)
        ->Arg(1)
        ->Arg(4)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ConvergenceCancel", ConvergenceCancel)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
