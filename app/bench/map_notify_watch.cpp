// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The start-up benchmark's second clock (scripts/startup_benchmark.sh): an X
// client beside the program that sees the server map its window, so that the
// time does not rest on the program's own report. It watches the root
// window's children (no window manager: the program's top-level windows are
// those children), starts the program, and at the first MapNotify of a
// window whose _NET_WM_PID is the program's takes the time. The program
// gets ZARVEL_FIRST_EXPOSE_CLOCK as well, so one start gives both clocks: its
// own report of the first expose on its standard error, which passes
// through, and on standard output one line
//
//   <CLOCK_MONOTONIC ns just before the program starts> <ns at its MapNotify>
//
// Then the watcher waits for the program to end (it ends itself after its
// report; a program that does not is sent SIGTERM) and gives its status.
//
//   map_notify_watch PROGRAM [ARGUMENTS…]
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

extern char** environ;

namespace {

// However slow the start, a window that never maps must not hang the benchmark.
constexpr int GiveUpMilliseconds = 30'000;
// How long a program may take to end after its window mapped.
constexpr int GraceMilliseconds = 10'000;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The process that says it owns `window`, or 0.
pid_t WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return static_cast<pid_t>(pid);
}

// The program's status once it has ended, sent SIGTERM if it has not within
// `graceMilliseconds`.
int ExitStatus(pid_t child, int graceMilliseconds) {
    int status = 0;
    for (int waited = 0;; ++waited) {
        if (waited == graceMilliseconds) kill(child, SIGTERM);
        const pid_t ended = waitpid(child, &status, waited < graceMilliseconds ? WNOHANG : 0);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) return 1;
        if (ended == 0) usleep(1000);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_notify_watch PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "map_notify_watch: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the server has taken the mask before the program starts.
    if (const Reply<xcb_generic_error_t> error(
            xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));
        error) {
        std::fprintf(stderr, "map_notify_watch: cannot watch the root window (X error %d)\n", error->error_code);
        return 2;
    }

    setenv("ZARVEL_FIRST_EXPOSE_CLOCK", "1", 1);
    pid_t child = 0;
    const std::int64_t before = MonotonicNanoseconds();
    if (const int error = posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ); error != 0) {
        std::fprintf(stderr, "map_notify_watch: cannot start %s: %s\n", argv[1], std::strerror(error));
        return 2;
    }

    std::int64_t mapped = 0;
    bool endedUnmapped = false;
    const std::int64_t deadline = before + std::int64_t{GiveUpMilliseconds} * 1'000'000;
    while (mapped == 0) {
        xcb_generic_event_t* raw = xcb_poll_for_event(x);
        if (raw == nullptr) {
            if (xcb_connection_has_error(x) != 0 || MonotonicNanoseconds() >= deadline) break;
            // A program that ends before it maps a window is not waited for;
            // an event wakes the poll at once, so the slices cost no precision.
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                endedUnmapped = true;
                break;
            }
            pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
            poll(&watch, 1, 10);
            continue;
        }
        const Reply<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
        const std::int64_t now = MonotonicNanoseconds();
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Qt names the process on every top-level window before mapping it.
        if (map->event == root && WindowPid(x, map->window, pidAtom) == child) mapped = now;
    }
    xcb_disconnect(x);
    if (mapped == 0) {
        if (!endedUnmapped) ExitStatus(child, 0);
        std::fprintf(stderr, "map_notify_watch: %s mapped no window\n", argv[1]);
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(before), static_cast<long long>(mapped));
    std::fflush(stdout);
    return ExitStatus(child, GraceMilliseconds);
}
