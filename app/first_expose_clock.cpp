// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/first_expose_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace zarvel {
namespace {

// Watches every object's events until the first expose: the window's QWindow
// does not exist before it is shown, so the filter sits on the application.
class FirstExposeClock : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                // libstdc++'s steady clock is CLOCK_MONOTONIC, the clock of
                // Python's time.monotonic_ns() in the script.
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(stderr, "%lld\n",
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stderr);
                QCoreApplication::instance()->removeEventFilter(this);
                // After this event, so that the window gets it as always.
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ReportFirstExposeWhenAsked() {
    if (qEnvironmentVariableIsSet(FirstExposeClockVariable)) {
        QCoreApplication::instance()->installEventFilter(new FirstExposeClock(QCoreApplication::instance()));
    }
}

}  // namespace zarvel
