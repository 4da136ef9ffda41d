#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (Debian 12's, 14) with the checks of .clang-tidy over every
# source file of the tree that the build compiles, in parallel; fails on the
# first warning. The build folder must have been built (Qt's generated files
# are read) and holds compile_commands.json, which the top-level CMakeLists.txt
# always writes. The web page's core is C++ built for wasm32; its native twin
# (-DZARVEL_WEB_CHECK=ON, as ./setup.sh web builds it) compiles the same
# files with the same options for the host, so its database is what tidy
# reads for web/ (`scripts/tidy.sh build-web/native web`).
#
#   scripts/tidy.sh [BUILD_DIR [FOLDER...]]
#       BUILD_DIR: build unless given; FOLDER: of ours, every one unless given
#       (app calc cli text qt_support study window packaging web); ZARVEL_TIDY_JOBS
#       jobs, nproc by default
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$root/build}")
[[ $# -gt 0 ]] && shift
jobs=${ZARVEL_TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}
database=$build_dir/compile_commands.json
if [[ ! -f $database ]]; then
    echo "tidy.sh: $database is missing: configure and build that folder first" >&2
    exit 2
fi

tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
    echo "tidy.sh: clang-tidy is not installed (Debian package clang-tidy)" >&2
    exit 2
}

# Our sources only: not the files Qt and CMake generate into the build folder.
# A folder the build does not compile (web/ in a build without the web
# core's twin) has no entries and is not checked there.
if [[ $# -gt 0 ]]; then
    folders="($(IFS='|'; printf '%s' "$*"))"
else
    folders='(app|calc|cli|text|qt_support|study|window|packaging|web)'
fi
sources="^$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')/$folders/"

if runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy); then
    # Only the findings: not the command of every file, nor the count of the
    # warnings in system headers that the filter hides anyway.
    set +e
    "$runner" -clang-tidy-binary "$tidy" -p "$build_dir" -j "$jobs" -quiet "$sources" 2>&1 |
        grep -Ev '^(/usr/bin/)?clang-tidy(-14)? |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
    status=${PIPESTATUS[0]}
    set -e
    if [[ $status -ne 0 ]]; then
        echo "tidy.sh: clang-tidy found the faults above" >&2
        exit 1
    fi
else
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | grep -E "$sources" | sort -u |
        xargs -r -P "$jobs" -n 1 "$tidy" -p "$build_dir" --quiet
fi
echo "tidy.sh: no warnings"
