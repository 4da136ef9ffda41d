// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc --table written to /dev/null, in this process: rows per second
// and the heap the run takes, which must not grow with the rows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calculator.h"

namespace {

std::atomic<std::size_t> allocatedBytes{0};

}  // namespace

// Every allocation is counted, so that a run that kept its rows would show.
void* operator new(std::size_t size) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// One whole table per iteration; `rows` data rows.
void Table(benchmark::State& state, std::vector<std::string> arguments, std::int64_t rows) {
    std::ofstream sink("/dev/null", std::ios::binary);
    std::ostringstream errors;
    std::istringstream none;
    arguments.insert(arguments.begin(), "zarvel-calc");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = allocatedBytes.load();
        benchmark::DoNotOptimize(zarvel::cli::RunCalculator(arguments, none, sink, errors));
        bytes = allocatedBytes.load() - before;
        errors.str({});
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["heap_bytes"] = static_cast<double>(bytes);
}

}  // namespace

// 978 rows: a textbook run.
BENCHMARK_CAPTURE(Table, Textbook, {"--table", "1000", "0", "1", "3000"}, 978)->Unit(benchmark::kMillisecond);
// 16 358 999 rows.
BENCHMARK_CAPTURE(Table, SixteenMillion, {"--table", "16777216", "0", "1", "3000"}, 16358999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// 30 411 288 rows: the slowest known input.
BENCHMARK_CAPTURE(Table, ThirtyMillion, {"--table", "16777215", "0", "2", "1"}, 30411288)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The same run, a row a million: what the walk alone costs.
BENCHMARK_CAPTURE(Table, ThirtyMillionEveryMillion, {"--table", "--every", "1000000", "16777215", "0", "2", "1"}, 32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
