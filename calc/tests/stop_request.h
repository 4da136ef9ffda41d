// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stop asked for in each of the ways a Cancellation carries one, so that a
// test of a stoppable calculation runs with a flag everywhere and with a
// std::stop_token where there are threads.
#pragma once

#include <atomic>
#include <vector>

#include "calc/cancellation.h"

#if ZARVEL_THREADS
#include <stop_token>
#endif

namespace zarvel {

enum class StopKind { Flag, Token };

inline const char* StopKindName(StopKind kind) { return kind == StopKind::Flag ? "flag" : "token"; }

inline std::vector<StopKind> StopKinds() {
#if ZARVEL_THREADS
    return {StopKind::Flag, StopKind::Token};
#else
    return {StopKind::Flag};
#endif
}

class StopRequest {
public:
    explicit StopRequest(StopKind kind) : kind_(kind) {}
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    Cancellation cancellation() const {
#if ZARVEL_THREADS
        if (kind_ == StopKind::Token) return source_.get_token();
#endif
        return flag_;
    }
    void Request() {
#if ZARVEL_THREADS
        if (kind_ == StopKind::Token) {
            source_.request_stop();
            return;
        }
#endif
        flag_.store(true);
    }

private:
    StopKind kind_;
    std::atomic<bool> flag_{false};
#if ZARVEL_THREADS
    std::stop_source source_;
#endif
};

}  // namespace zarvel
