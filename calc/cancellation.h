// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a caller asks a long calculation of the engine to give up. Where the
// engine is built with threads it holds the caller's std::stop_token, so a
// std::jthread's token passes as it is; everywhere it can instead watch a
// flag the caller owns and sets, which is all a single-threaded caller (one
// that runs the engine in slices between its own events) has.
#pragma once

#include <atomic>

#ifndef ZARVEL_THREADS
#define ZARVEL_THREADS 1
#endif

#if ZARVEL_THREADS
#include <stop_token>
#include <utility>
#endif

namespace zarvel {

class Cancellation {
public:
    // Never asks to stop.
    constexpr Cancellation() noexcept = default;
    // Asks to stop once `flag` is true; the flag must outlive every use.
    Cancellation(const std::atomic<bool>& flag) noexcept : flag_(&flag) {}  // NOLINT: converts on purpose
    // A temporary flag would be gone before anyone could set it.
    Cancellation(const std::atomic<bool>&&) = delete;
#if ZARVEL_THREADS
    Cancellation(std::stop_token token) noexcept : token_(std::move(token)) {}  // NOLINT: converts on purpose
#endif

    // Whether a stop can ever be asked for: a loop that cannot be stopped
    // need not look.
    bool StopPossible() const noexcept {
#if ZARVEL_THREADS
        if (token_.stop_possible()) return true;
#endif
        return flag_ != nullptr;
    }

    bool StopRequested() const noexcept {
#if ZARVEL_THREADS
        if (token_.stop_requested()) return true;
#endif
        return flag_ != nullptr && flag_->load(std::memory_order_relaxed);
    }

private:
    const std::atomic<bool>* flag_ = nullptr;
#if ZARVEL_THREADS
    std::stop_token token_;
#endif
};

}  // namespace zarvel
