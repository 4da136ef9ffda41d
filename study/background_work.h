// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's threads: a job started here runs on a std::jthread, stops on its
// std::stop_token and hands what it makes back to the GUI thread, to the
// QObject that owns the work. Stopping never waits on the GUI thread: a
// stopped thread finishes by itself and is joined once it has, or when the
// owner goes.
//
// Each start and each cancel opens a new generation; whatever a job of an
// older generation still hands back is dropped on arrival, so the owner never
// sees a result it has moved on from.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

// ThreadSanitizer cannot see Qt's queued call hand a posted call over to the
// owner's thread: Qt is not built with it, and its queue's lock is its own
// futex. Each hand-over is told to it instead (see BackgroundTask::Arrival);
// other builds have none of this.
#if defined(__SANITIZE_THREAD__)
#define ZARVEL_TSAN_HAND_BACK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZARVEL_TSAN_HAND_BACK 1
#endif
#endif
#ifdef ZARVEL_TSAN_HAND_BACK
#include <sanitizer/tsan_interface.h>
#endif

namespace zarvel {

namespace tsan {
#ifdef ZARVEL_TSAN_HAND_BACK
inline void Release(void* address) { __tsan_release(address); }
inline void Acquire(void* address) { __tsan_acquire(address); }
#else
inline void Release(void*) {}
inline void Acquire(void*) {}
#endif
}  // namespace tsan

// What a job is given: its stop token and its way back to the GUI thread.
// Safe to use from any thread, the job's own or those it starts itself.
class BackgroundTask {
public:
    const std::stop_token& stopToken() const { return stop_; }
    bool stopRequested() const { return stop_.stop_requested(); }

    // Whether what the job hands back would still be taken: false once the
    // owner has started another job or cancelled.
    bool current() const { return generation_->load(std::memory_order_relaxed) == mine_; }

    // Runs call() on the owner's thread, in the order of the posts, unless
    // the job's generation is over by the time it arrives.
    template <class Call>
    void post(Call call) const {
        if (!current()) {
            return;  // it would only be dropped
        }
        QMetaObject::invokeMethod(context_, Arrival<Call>(std::move(call), generation_, mine_), Qt::QueuedConnection);
    }

private:
    friend class BackgroundWork;

    // A posted call as it waits in the owner's queue: run there unless its
    // generation is over. The hand-over is told to ThreadSanitizer on the
    // address where it waits: a release once Qt has moved it there (the body
    // of the move runs after every member is written), an acquire before
    // anything reads it there, whether it runs or is dropped unrun. And back:
    // Qt's reference count, as invisible to TSan as its queue, may leave the
    // last reference to the posting thread, which then destroys the call
    // after it ran; so a release once it has run, and an acquire before it
    // is destroyed, on whichever thread.
    template <class Call>
    class Arrival {
    public:
        Arrival(Call call, std::shared_ptr<const std::atomic<std::uint64_t>> generation, std::uint64_t mine)
            : call_(std::move(call)), generation_(std::move(generation)), mine_(mine) {}
        Arrival(Arrival&& other) noexcept(std::is_nothrow_move_constructible_v<Call>)
            : call_(std::move(other.call_)), generation_(std::move(other.generation_)), mine_(other.mine_) {
            tsan::Release(this);
        }
        Arrival(const Arrival&) = delete;
        Arrival& operator=(const Arrival&) = delete;
        Arrival& operator=(Arrival&&) = delete;
        ~Arrival() { tsan::Acquire(this); }

        void operator()() {
            tsan::Acquire(this);
            if (generation_->load(std::memory_order_relaxed) == mine_) {
                call_();
            }
            tsan::Release(this);
        }

    private:
        Call call_;
        // Shared with the owner's work, so that a call that arrives late
        // never reads a counter that has gone.
        std::shared_ptr<const std::atomic<std::uint64_t>> generation_;
        std::uint64_t mine_;
    };

    BackgroundTask(QObject* context, std::shared_ptr<const std::atomic<std::uint64_t>> generation, std::uint64_t mine,
                   std::stop_token stop)
        : context_(context), generation_(std::move(generation)), mine_(mine), stop_(std::move(stop)) {}

    QObject* context_;
    // Shared with the owner's work and every queued call, so that a call that
    // arrives late never reads a counter that has gone.
    std::shared_ptr<const std::atomic<std::uint64_t>> generation_;
    std::uint64_t mine_;
    std::stop_token stop_;
};

class BackgroundWork {
public:
    // `context` receives what the jobs hand back, on its thread; it owns this
    // work, so that the threads are joined before it goes.
    explicit BackgroundWork(QObject* context) : context_(context) {}
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    // Stops everything and waits for it: the threads use what the owner holds.
    ~BackgroundWork() {
        generation_->fetch_add(1, std::memory_order_relaxed);
        stopAll();
    }

    // Runs job(task) on a thread of its own and hands what it returns to
    // deliver(result) on the owner's thread (deliver() for a job that returns
    // nothing). The jobs under way are asked to stop: what they still hand
    // back is dropped. Called on the owner's thread only.
    template <class Job, class Deliver>
    void run(Job job, Deliver deliver) {
        requestStopAll();
        const auto mine = generation_->fetch_add(1, std::memory_order_relaxed) + 1;
        start([context = context_, generation = generation_, mine, job = std::move(job),
               deliver = std::move(deliver)](std::stop_token stop) mutable {
            const BackgroundTask task(context, std::move(generation), mine, std::move(stop));
            using Result = std::invoke_result_t<Job&, const BackgroundTask&>;
            if constexpr (std::is_void_v<Result>) {
                job(task);
                task.post(std::move(deliver));
            } else {
                // Handed over without a copy: a chart's data or a copy's text can be large.
                auto result = std::make_shared<Result>(job(task));
                task.post([deliver = std::move(deliver), result] { deliver(std::move(*result)); });
            }
        });
    }

    // Asks every job to stop and drops whatever they still hand back.
    void cancel() {
        generation_->fetch_add(1, std::memory_order_relaxed);
        requestStopAll();
    }

    // Asks every job to stop, without waiting; what they hand back as they
    // stop still arrives.
    void requestStopAll() {
        for (auto& worker : workers_) {
            worker.thread.request_stop();
        }
        reap();
    }

    // Asks every job to stop and waits until they have.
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

    template <class Work>
    void start(Work work) {
        reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::jthread([work = std::move(work), done](std::stop_token stop) mutable {
                                work(std::move(stop));
                                done->store(true, std::memory_order_release);
                            }),
                            done});
    }

    // Joins the threads that have finished; that takes no time.
    void reap() {
        workers_.remove_if([](const Worker& worker) { return worker.done->load(std::memory_order_acquire); });
    }

    QObject* context_;
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::list<Worker> workers_;
};

}  // namespace zarvel
