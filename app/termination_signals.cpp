// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/termination_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zarvel {

#ifdef Q_OS_UNIX
namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The socket the handler writes to; the GUI thread reads the other end.
int signalWriteEnd = -1;

extern "C" void NoteEndingSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // Non-blocking: should the socket be full, a signal is waiting already.
    [[maybe_unused]] const auto written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

void EndOnTerminationSignals(QWidget& mainWindow) {
    if (signalWriteEnd != -1) {
        return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return;  // the signals keep their default: the program ends as it did
    }
    signalWriteEnd = ends[0];
    const int readEnd = ends[1];

    // The application owns the notifier; the two ends stay open to the end of
    // the process, since a signal may still come while it shuts down.
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [readEnd, window = QPointer<QWidget>(&mainWindow)] {
                         char bytes[16];
                         while (::read(readEnd, bytes, sizeof bytes) > 0) {
                         }
                         if (window) {
                             window->close();
                         }
                         QCoreApplication::quit();
                     });

    struct sigaction action {};
    action.sa_handler = NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the second signal takes its default course.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : EndingSignals) {
        // A signal the program was started to ignore (nohup, a background
        // job) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
}
#else
void EndOnTerminationSignals(QWidget&) {}
#endif

}  // namespace zarvel
