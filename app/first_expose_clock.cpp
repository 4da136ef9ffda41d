// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/first_expose_clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "app/first_expose.h"

namespace zarvel {

void ReportFirstExposeWhenAsked() {
    if (!qEnvironmentVariableIsSet(FirstExposeClockVariable)) {
        return;
    }
    OnFirstExpose([] {
        // libstdc++'s steady clock is CLOCK_MONOTONIC, the clock of Python's
        // time.monotonic_ns() in the script.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "%lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stderr);
        // After this event, so that the window gets it as always.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    });
}

}  // namespace zarvel
