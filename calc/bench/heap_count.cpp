// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The heap count of calc/bench/bench_support.h: this program's operator new
// and delete, which a program replaces once only.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "calc/bench/bench_support.h"

namespace {

std::atomic<long long> allocations{0};
std::atomic<std::size_t> bytes{0};

}  // namespace

zarvel::bench::HeapUse zarvel::bench::HeapUsed() {
    return {allocations.load(std::memory_order_relaxed), bytes.load(std::memory_order_relaxed)};
}

// Every allocation is counted, so that a loop that allocates, or a run that
// keeps its rows, shows in the report.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
