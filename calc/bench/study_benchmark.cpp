// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <benchmark/benchmark.h>

#include "calc/study.h"

namespace {

void RecordSlowest(benchmark::State& state) {
    for (auto _ : state) {
        auto run = zarvel::RecordedRun::Record({16777215, 0, 2, 1}, zarvel::EscapeSpeed);
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(RecordSlowest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
