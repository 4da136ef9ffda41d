#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How fast zarvel2 puts its window on screen, against the floor: a Qt form of
# the same size with a menu bar and nothing else (app/bench/reference_form.cpp).
# Both start on a virtual X server, interleaved (one round runs each once, the
# order swapped every round), many rounds; it prints each program's median and
# quartiles from exec to its window on screen by two clocks, the ratios of the
# medians (the goal is at most 1.15), and each program's file opens (strace).
#
# Each start is made by app/bench/map_notify_watch.cpp, which reads
# CLOCK_MONOTONIC just before it starts the program and gives two moments:
# - the first expose: the program reports it itself (app/first_expose_clock.h,
#   asked for by ZARVEL_FIRST_EXPOSE_CLOCK), printing the same clock while its
#   first expose event is delivered, and ends;
# - the MapNotify: the watcher, another X client, sees the server map the
#   program's window, with nothing taken from the program's word.
# Precise to well under a millisecond: what lies between the readings beyond
# the program's own start is one spawn, the same for both programs.
#
# A benchmark, not a test: never part of CTest. It installs the Debian packages
# it needs (with sudo when not root) and builds into ${ZARVEL_BUILD_DIR:-build}
# when a program is missing (the reference form and the watcher are built with
# the benchmarks, so libbenchmark-dev must be installed).
#
#   scripts/startup_benchmark.sh [rounds [zarvel2]]
#
# 60 rounds unless told; a second zarvel2 (another build's, say of the commit
# before a change) runs in the same rounds, labelled "other", against the same floor.
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}

# Runs inside xvfb-run: the rounds, then the file opens.
measure() {
    local rounds=$1 other=${2:-}
    python3 - "$rounds" "$build_dir/app/map_notify_watch" "$build_dir/zarvel2" "$build_dir/app/reference_form" \
        "$other" <<'PY'
import os, statistics, subprocess, sys, tempfile

rounds = int(sys.argv[1])
watch = sys.argv[2]
programs = {"zarvel2": sys.argv[3], "reference_form": sys.argv[4]}
if sys.argv[5]:
    programs["other"] = sys.argv[5]
env = dict(os.environ, ZARVEL_FIRST_EXPOSE_CLOCK="1")
clocks = ("first expose", "MapNotify")

def start(path):
    """Milliseconds from just before exec to the program's first expose and to its window's MapNotify."""
    run = subprocess.run([watch, path], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    reported = run.stderr.decode(errors="replace").split()
    watched = run.stdout.decode(errors="replace").split()
    if run.returncode != 0 or not reported or not reported[-1].isdigit() or len(watched) != 2:
        sys.exit(f"startup_benchmark: {path} ended with status {run.returncode}: {run.stderr!r}")
    before, mapped = map(int, watched)
    return {"first expose": (int(reported[-1]) - before) / 1e6, "MapNotify": (mapped - before) / 1e6}

names = list(programs)
for name in names:  # warm the page cache and the font cache
    for _ in range(3):
        start(programs[name])
times = {name: {clock: [] for clock in clocks} for name in names}
for round_ in range(rounds):
    for name in (names if round_ % 2 == 0 else names[::-1]):  # neither always first
        for clock, value in start(programs[name]).items():
            times[name][clock].append(value)

def opens(path):
    """File opens of one start to the first expose, and those of Qt's Russian translation."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as trace:
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=open,openat,openat2,creat", "-o", trace.name, path],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=True)
        calls = [line for line in trace if "open" in line]
    return len(calls), sum("qtbase_ru.qm" in line for line in calls)

def median_ratios(name):
    """The median of the rounds' ratios to the reference form, by each clock."""
    return {clock: statistics.median(a / b for a, b in zip(times[name][clock], times["reference_form"][clock]))
            for clock in clocks}

print(f"exec to the window on screen, {rounds} rounds, interleaved (ms):")
print(f"{'program':16} {'clock':13} {'median':>8} {'q1':>8} {'q3':>8} {'min':>8} {'file opens':>11} {'qtbase_ru.qm':>13}")
medians = {}
for name in names:
    count, translation = opens(programs[name])
    for clock in clocks:
        values = sorted(times[name][clock])
        q1, median, q3 = statistics.quantiles(values, n=4)
        medians[name, clock] = median
        print(f"{name:16} {clock:13} {median:8.1f} {q1:8.1f} {q3:8.1f} {values[0]:8.1f} {count:11d} {translation:13d}")
for name in [n for n in names if n != "reference_form"]:
    ratios = median_ratios(name)
    for clock in clocks:
        print(f"{name} / reference_form, {clock}: ratio of medians {medians[name, clock] / medians['reference_form', clock]:.3f},"
              f" median of the rounds' ratios {ratios[clock]:.3f} (goal <= 1.15)")
PY
}

if [[ ${1:-} == --measure ]]; then
    shift
    measure "$@"
    exit 0
fi

rounds=${1:-60}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "startup_benchmark.sh: rounds must be a positive whole number" >&2; exit 2; }
other=${2:-}
if [[ -n $other ]]; then
    [[ -x $other ]] || { echo "startup_benchmark.sh: $other is not a program" >&2; exit 2; }
    other=$(realpath "$other")
fi

# xvfb and xauth: the virtual X server; strace: the file opens; pkg-config
# and libxcb1-dev: the watcher's build.
packages=(xvfb xauth strace pkg-config libxcb1-dev)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ ! -x $build_dir/zarvel2 || ! -x $build_dir/app/reference_form || ! -x $build_dir/app/map_notify_watch ]]; then
    ZARVEL_BUILD_DIR=$build_dir ./setup.sh build
fi
for program in reference_form map_notify_watch; do
    if [[ ! -x $build_dir/app/$program ]]; then
        echo "startup_benchmark.sh: $build_dir/app/$program was not built (is libbenchmark-dev installed?)" >&2
        exit 1
    fi
done

# 96 dpi, the resolution the layout's point sizes are measured at, as the screenshots.
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$self" --measure "$rounds" "$other"
