// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A test that passes but leaves a thread waiting, as GoogleTest's own
// watcher did: the Windows test main must fail the program for it (see
// test_main.cpp).

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace {

TEST(LeftThread, PassesButLeavesAThreadWaiting) {
    const HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(never, nullptr);
    std::thread([never] { WaitForSingleObject(never, INFINITE); }).detach();
}

}  // namespace
