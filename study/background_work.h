// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's threads: work started here runs on a std::jthread and stops on
// its std::stop_token. Stopping never waits on the GUI thread: a stopped
// thread finishes by itself and is joined once it has, or when the owner goes.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>

namespace zarvel {

class BackgroundWork {
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    // Stops everything and waits for it: the threads use what the owner holds.
    ~BackgroundWork() { stopAll(); }

    // Runs work(std::stop_token) on a thread of its own.
    template <class Work>
    void start(Work work) {
        reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::jthread([work = std::move(work), done](std::stop_token stop) mutable {
                                work(stop);
                                done->store(true, std::memory_order_release);
                            }),
                            done});
    }

    // Asks every thread to stop, without waiting.
    void requestStopAll() {
        for (auto& worker : workers_) {
            worker.thread.request_stop();
        }
        reap();
    }

    // Asks every thread to stop and waits until they have.
    void stopAll() {
        for (auto& worker : workers_) {
            worker.thread.request_stop();
        }
        workers_.clear();  // each jthread joins as it goes
    }

    // Whether a thread is still at work (stopping counts).
    bool busy() {
        reap();
        return !workers_.empty();
    }

private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Joins the threads that have finished; that takes no time.
    void reap() {
        workers_.remove_if([](const Worker& worker) { return worker.done->load(std::memory_order_acquire); });
    }

    std::list<Worker> workers_;
};

}  // namespace zarvel
