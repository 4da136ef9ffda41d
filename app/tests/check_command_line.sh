#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a built program as a user would from a terminal with no display (no
# DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM): --version and --help answer and
# end, anything else is refused with status 2, one line and no window.
#
#   check_command_line.sh <program file> <program name>
set -uo pipefail
program=$1 name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <status> <stdout regex> <stderr regex> -- <arguments...>; an empty
# regex: nothing may be written there.
expect() {
    local status=$1 out=$2 err=$3
    shift 4
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local problem=""
    [[ $got -eq $status ]] || problem="status $got, not $status"
    if [[ -z $out ]]; then
        [[ ! -s $work/out ]] || problem+=" stdout is not empty"
    else
        grep -Eq -- "$out" "$work/out" || problem+=" stdout does not match '$out'"
    fi
    if [[ -z $err ]]; then
        [[ ! -s $work/err ]] || problem+=" stderr is not empty"
    else
        grep -Eq -- "$err" "$work/err" || problem+=" stderr does not match '$err'"
        [[ $(wc -l <"$work/err") -eq 1 ]] || problem+=" stderr is not one line"
    fi
    if [[ -n $problem ]]; then
        echo "FAIL: $name $*:$problem" >&2
        sed 's/^/  stdout: /' "$work/out" >&2
        sed 's/^/  stderr: /' "$work/err" >&2
        failures=$((failures + 1))
    else
        echo "ok: $name $*"
    fi
}

expect 0 "^$name 1\\.00\$" '' -- --version
expect 0 "^$name 1\\.00\$" '' -- -v
expect 0 'Использование:' '' -- --help
expect 2 '' "^$name: .*Неизвестный параметр.*--help" -- --frobnicate
expect 2 '' "^$name: лишний аргумент «file\\.txt»" -- file.txt
expect 2 '' "^$name: лишний аргумент «x»" -- --version x

# A full disk: the text was not shown, and the status and message say so.
for option in --version --help; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$option" >/dev/full 2>"$work/err"
    got=$?
    if [[ $got -ne 1 ]] || ! grep -Eq -- "^$name: текст не записан" "$work/err" ||
        [[ $(wc -l <"$work/err") -ne 1 ]]; then
        echo "FAIL: $name $option >/dev/full: status $got" >&2
        sed 's/^/  stderr: /' "$work/err" >&2
        failures=$((failures + 1))
    else
        echo "ok: $name $option >/dev/full"
    fi
done

# --version prints exactly one line.
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version | wc -l) -eq 1 ]] \
    || { echo "FAIL: --version prints more than one line" >&2; failures=$((failures + 1)); }

exit $((failures > 0))
