// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main of every GoogleTest program of the Windows builds, in place of
// GoogleTest's own. It ends the process with its main thread alone: Wine 8.0
// can crash a 32-bit process as it exits while another of its threads still
// waits in WaitForSingleObject, after every test in it has passed.
//
// GoogleTest leaves such a thread. On Windows it starts one for each thread
// that reports a result, to free that thread's values when it ends, and the
// one for the main thread waits until the process is gone. It offers no
// setting without it: its single-threaded build (GTEST_IS_THREADSAFE=0) does
// not compile its Windows death tests, and its own mutex and thread-local
// classes (GTEST_HAS_MUTEX_AND_THREAD_LOCAL_) clash with the Windows ones
// that gtest-port.cc always defines. So the tests run on a thread of their
// own: when it has been joined, the thread watching it ends too, and main
// waits for that and every other thread before it returns. A thread still
// running then fails the program, with the count, though its tests passed.

#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The ids of this process's threads other than the calling one.
std::vector<DWORD> OtherThreads() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    const DWORD process = GetCurrentProcessId();
    const DWORD self = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) {
            ids.push_back(entry.th32ThreadID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

// Waits until no other thread of the process is left, for `limit` at most;
// the threads left then.
std::size_t WaitForOtherThreads(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::vector<DWORD> left = OtherThreads();
        const auto now = std::chrono::steady_clock::now();
        if (left.empty() || now >= end) {
            return left.size();
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // A thread that ended since the list was made cannot be opened: the
        // next list no longer has it.
        if (const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, left.front())) {
            WaitForSingleObject(thread, static_cast<DWORD>(remaining.count()) + 1);
            CloseHandle(thread);
        }
    }
}

// Long enough for a watcher to end on a machine under full load; a thread
// that is still there after it will not end by itself.
constexpr std::chrono::seconds ThreadsEndWithin{10};

}  // namespace

int main(int argc, char** argv) {
    int status = 1;
    std::thread tests([&] {
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    });
    tests.join();
    if (const std::size_t left = WaitForOtherThreads(ThreadsEndWithin); left != 0) {
        std::fprintf(stderr, "%zu thread(s) of this test program are still running at its exit\n", left);
        return 1;
    }
    return status;
}
