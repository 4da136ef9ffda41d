#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How fast zarvel2 puts its window on screen, against the floor: a Qt form of
# the same size with a menu bar and nothing else (app/bench/reference_form.cpp).
# Both start on a virtual X server, interleaved (one round runs each once, the
# order swapped every round), many rounds; it prints each program's median and
# quartiles from exec to the first expose (the window mapped), the ratio of the
# medians (the goal is at most 1.2), and each program's file opens (strace).
#
# Each program reports the moment itself (app/first_expose_clock.h): set
# ZARVEL_FIRST_EXPOSE_CLOCK, it prints CLOCK_MONOTONIC in nanoseconds at its
# first expose event and ends; the script reads the same clock just before it
# starts the program. Precise to well under a millisecond: what lies between
# the two readings beyond the program's own start is one fork, the same for both.
#
# A benchmark, not a test: never part of CTest. It installs the Debian packages
# it needs (with sudo when not root) and builds into ${ZARVEL_BUILD_DIR:-build}
# when a program is missing (the reference form is built with the benchmarks,
# so libbenchmark-dev must be installed).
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
    python3 - "$rounds" "$build_dir/zarvel2" "$build_dir/app/reference_form" "$other" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

rounds = int(sys.argv[1])
programs = {"zarvel2": sys.argv[2], "reference_form": sys.argv[3]}
if sys.argv[4]:
    programs["other"] = sys.argv[4]
env = dict(os.environ, ZARVEL_FIRST_EXPOSE_CLOCK="1")

def start_to_expose(path):
    """Milliseconds from just before exec to the program's first expose."""
    before = time.monotonic_ns()
    run = subprocess.run([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    lines = run.stderr.decode(errors="replace").split()
    if run.returncode != 0 or not lines or not lines[-1].isdigit():
        sys.exit(f"startup_benchmark: {path} ended with status {run.returncode}: {run.stderr!r}")
    return (int(lines[-1]) - before) / 1e6

names = list(programs)
for name in names:  # warm the page cache and the font cache
    for _ in range(3):
        start_to_expose(programs[name])
times = {name: [] for name in names}
for round_ in range(rounds):
    for name in (names if round_ % 2 == 0 else names[::-1]):  # neither always first
        times[name].append(start_to_expose(programs[name]))

def opens(path):
    """File opens of one start to the first expose, and those of Qt's Russian translation."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as trace:
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=open,openat,openat2,creat", "-o", trace.name, path],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=True)
        calls = [line for line in trace if "open" in line]
    return len(calls), sum("qtbase_ru.qm" in line for line in calls)

print(f"exec to first expose, {rounds} rounds, interleaved (ms):")
print(f"{'program':16} {'median':>8} {'q1':>8} {'q3':>8} {'min':>8} {'file opens':>11} {'qtbase_ru.qm':>13}")
medians = {}
for name in names:
    values = sorted(times[name])
    q1, median, q3 = statistics.quantiles(values, n=4)
    medians[name] = median
    count, translation = opens(programs[name])
    print(f"{name:16} {median:8.1f} {q1:8.1f} {q3:8.1f} {values[0]:8.1f} {count:11d} {translation:13d}")
print(f"ratio zarvel2 / reference_form (medians): {medians['zarvel2'] / medians['reference_form']:.2f} (goal <= 1.2)")
if "other" in medians:
    print(f"ratio other / reference_form (medians): {medians['other'] / medians['reference_form']:.2f}")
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

# xvfb and xauth: the virtual X server; strace: the file opens.
packages=(xvfb xauth strace)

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

if [[ ! -x $build_dir/zarvel2 || ! -x $build_dir/app/reference_form ]]; then
    ZARVEL_BUILD_DIR=$build_dir ./setup.sh build
fi
if [[ ! -x $build_dir/app/reference_form ]]; then
    echo "startup_benchmark.sh: $build_dir/app/reference_form was not built (is libbenchmark-dev installed?)" >&2
    exit 1
fi

# 96 dpi, the resolution the layout's point sizes are measured at, as the screenshots.
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$self" --measure "$rounds" "$other"
