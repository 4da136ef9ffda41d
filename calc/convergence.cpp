// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/convergence.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "calc/ejection_step.h"
#include "calc/refusal.h"

#if ZARVEL_THREADS
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "calc/cpu_count.h"
#endif

namespace zarvel {
namespace {

template <class T>
Quantity<T> Missing(Absence why) {
    return Quantity<T>{std::nullopt, why};
}

// Row k's input: the portion m / 2^k.
EjectionInput RowInput(const EjectionInput& input, int k) {
    EjectionInput rowInput = input;
    // Halving a single is exact unless the result is subnormal.
    rowInput.PortionMass = std::ldexp(input.PortionMass, -k);
    return rowInput;
}

ConvergenceRow MakeRow(const EjectionInput& rowInput, int k, const EjectionOutcome& outcome, const ExactPass& exact) {
    ConvergenceRow row{k,
                       rowInput.PortionMass,
                       outcome,
                       ContinuousSpeedAt(rowInput, outcome.state.ShipMass),
                       ContinuousGapAt(rowInput, outcome.state.ShipMass, outcome.state.Speed),
                       exact,
                       exact.Count.Value ? HalvedPortionCombinationGap(rowInput, *exact.Count.Value)
                                         : Missing<double>(exact.Count.Why),
                       {}};
    row.Marks = MarkConvergenceRow(rowInput.ShipMass, rowInput.PortionMass, row.Gap, row.Exact.Gap);
    return row;
}

// Row k as the series runs it: the step loop out of line with a look at
// `stopAsked()` every few thousand steps; nothing once it said yes.
template <class StopAsked>
std::optional<ConvergenceRow> RunRow(const EjectionInput& input, float targetSpeed, int k, StopAsked&& stopAsked) {
    const EjectionInput rowInput = RowInput(input, k);
    detail::Stepper run;
    std::optional<EjectionOutcome> outcome = detail::Start(rowInput, targetSpeed, run);
    if (!outcome) outcome = detail::AdvanceUntilStopped(run, stopAsked);
    if (!outcome) return std::nullopt;
    // The exact columns cost a few microseconds whatever the row's length.
    return MakeRow(rowInput, k, *outcome, PassInExactArithmetic(rowInput, targetSpeed));
}

}  // namespace

ConvergenceRowRun::ConvergenceRowRun(const EjectionInput& input, float targetSpeed, int k)
    : rowInput_(RowInput(input, k)),
      k_(k),
      run_(rowInput_, targetSpeed),
      exact_(PassInExactArithmetic(rowInput_, targetSpeed)) {
    if (k < 0 || k > MaxConvergenceK) {
        detail::Refuse<std::invalid_argument>("ConvergenceRowRun: K must lie in 0 … 20");
    }
}

bool ConvergenceRowRun::Advance(std::int64_t maxSteps) { return run_.Advance(maxSteps); }

ConvergenceRow ConvergenceRowRun::row() const {
    if (!Done()) detail::Refuse<std::logic_error>("ConvergenceRowRun::row: the row has not ended");
    return MakeRow(rowInput_, k_, run_.outcome(), exact_);
}

bool ShowsPrecision(const ConvergenceRow& row) { return row.Marks.Any() && row.Outcome.state.EjectionCount > 0; }

std::optional<int> PrecisionDecidesFrom(std::span<const ConvergenceRow> rows) {
    std::optional<int> from;
    for (const ConvergenceRow& row : rows) {
        if (row.Marks.Any() && (!from || row.K < *from)) from = row.K;
    }
    return from;
}

bool RunConvergence(const EjectionInput& input, float targetSpeed, int maxK, int threads, Cancellation stop,
                    const std::function<void(const ConvergenceRow&)>& onRow) {
    if (maxK < 0 || maxK > MaxConvergenceK) {
        detail::Refuse<std::invalid_argument>("RunConvergence: maxK must lie in 0 … 20");
    }
    if (threads < 0) detail::Refuse<std::invalid_argument>("RunConvergence: a negative thread count");
    const int rows = maxK + 1;

#if ZARVEL_THREADS
    int workers = threads > 0 ? threads : UsableCpuCount();
    workers = std::clamp(workers, 1, rows);

    // The workers stop on the caller's request, or when a row's handler threw.
    std::atomic<bool> failed{false};
    std::atomic<int> next{1};  // ticket 0 is the calling thread's
    std::atomic<int> done{0};
#if defined(__cpp_exceptions)
    std::mutex errorMutex;
    std::exception_ptr error;
#endif

    // Row K takes about twice the steps of row K - 1, so the last row is
    // as long as all the others together: with two workers or more it is
    // started first, by the calling thread, and the others take the rows
    // from K = 0 up, which come back in their order. Started last, it would
    // begin only once every shorter row had a worker.
    const bool longestFirst = workers > 1;
    const auto rowOf = [&](int ticket) {
        if (!longestFirst) return ticket;
        return ticket == 0 ? maxK : ticket - 1;
    };
    const auto work = [&](int ticket) {
        for (;; ticket = next.fetch_add(1, std::memory_order_relaxed)) {
            if (failed.load(std::memory_order_relaxed) || stop.StopRequested()) return;
            if (ticket >= rows) return;
            const int k = rowOf(ticket);
            const std::optional<ConvergenceRow> row = RunRow(input, targetSpeed, k, [&] {
                return failed.load(std::memory_order_relaxed) || stop.StopRequested();
            });
            if (!row) return;
#if defined(__cpp_exceptions)
            try {
                onRow(*row);
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
                return;
            }
#else
            onRow(*row);
#endif
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };
    {
        // The calling thread is one of the workers: one worker needs no
        // thread of its own, and a long row ran a tenth slower on a thread
        // just made than on the caller's, which the scheduler leaves where it is.
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<std::size_t>(workers - 1));
        for (int i = 1; i < workers; ++i) {
            pool.emplace_back([&] { work(next.fetch_add(1, std::memory_order_relaxed)); });
        }
        work(0);
    }
#if defined(__cpp_exceptions)
    if (error) std::rethrow_exception(error);
#endif
    return done.load() == rows;
#else
    // One thread: the rows in order, each looking at `stop` as a worker does.
    // A handler's exception, where there are exceptions, reaches the caller
    // as it is.
    static_cast<void>(threads);
    for (int k = 0; k < rows; ++k) {
        if (stop.StopRequested()) return false;
        const std::optional<ConvergenceRow> row = RunRow(input, targetSpeed, k, [&] { return stop.StopRequested(); });
        if (!row) return false;
        onRow(*row);
    }
    return true;
#endif
}

}  // namespace zarvel
