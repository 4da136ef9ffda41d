#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# zarvel-calc built for Windows must print what the Linux build prints, byte for
# byte: the four results, every table row, the Russian messages on standard
# error and the exit status. Only the real-number values of --converge (the
# rocket equation's and exact arithmetic's) may differ, within 1e-12 relative:
# they are double-precision results of the C library's log and exp, and
# MinGW's differ from glibc's in the last bit for about one call in a thousand.
#
#   scripts/windows_crosscheck.sh LINUX_ZARVEL_CALC WINDOWS_COMMAND...
#
# WINDOWS_COMMAND runs the Windows program, for example
#   env WINEPREFIX=$PWD/build-windows-x86_64/wine-prefix WINEDEBUG=-all \
#       /usr/lib/wine/wine64 build-windows-x86_64/zarvel-calc.exe
set -uo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 LINUX_ZARVEL_CALC WINDOWS_COMMAND..." >&2
    exit 2
fi
linux=$1
shift
windows=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

# The --converge CSV: the single-precision columns (the first five) exact;
# continuous_speed, gap, exact_speed, exact_gap and combined_gap (the sixth,
# seventh, ninth, tenth and eleventh) may differ by 1e-12 of the largest
# magnitude among the row's speeds and gaps, and exact_n (the eighth) by 1e-12
# of itself; an empty value must be empty in both.
same_convergence() {
    awk -F, '
        function abs(x) { return x < 0 ? -x : x }
        function max(a, b) { return a > b ? a : b }
        function shown(text) { gsub(/\r/, "\\r", text); return text }
        NR == FNR { expected[FNR] = $0; rows = FNR; next }
        {
            if (!(FNR in expected)) { print "extra row " FNR ": " $0; bad = 1; next }
            n = split(expected[FNR], want, ",")
            if (n != NF) { print "row " FNR ": " NF " columns, not " n; bad = 1; next }
            for (i = 1; i <= NF; i++) {
                if ($i == want[i]) continue
                if (FNR == 1 || i < 6 || $i == "" || want[i] == "") {
                    print "row " FNR ", column " i ": " shown($i) " for " shown(want[i]); bad = 1; continue
                }
                if (i == 8) {
                    scale = max(abs(want[8]), abs($8))
                } else {
                    scale = 0
                    for (j = 6; j <= NF; j++) if (j != 8) scale = max(scale, max(abs(want[j]), abs($j)))
                }
                if (abs($i - want[i]) > 1e-12 * scale) {
                    print "row " FNR ", column " i ": " $i " for " want[i] " (beyond 1e-12)"; bad = 1
                }
            }
        }
        END {
            if (FNR < rows) { print "only " FNR " of " rows " rows"; bad = 1 }
            exit bad
        }' "$1" "$2"
}

# check MODE INPUT ARGUMENT...: runs both programs with the arguments and INPUT
# on standard input, and compares. MODE is exact, or converge for the CSV of
# --converge.
check() {
    local mode=$1 input=$2
    shift 2
    local linux_status windows_status problems=()
    printf '%s' "$input" >"$scratch/in"
    "$linux" "$@" <"$scratch/in" >"$scratch/linux.out" 2>"$scratch/linux.err"
    linux_status=$?
    "${windows[@]}" "$@" <"$scratch/in" >"$scratch/windows.out" 2>"$scratch/windows.err"
    windows_status=$?

    [[ $linux_status -eq $windows_status ]] ||
        problems+=("exit status $windows_status, Linux $linux_status")
    if [[ $mode == converge ]]; then
        same_convergence "$scratch/linux.out" "$scratch/windows.out" >"$scratch/why" ||
            problems+=("standard output: $(head -n 5 "$scratch/why")")
    elif ! cmp -s "$scratch/linux.out" "$scratch/windows.out"; then
        problems+=("standard output differs:
$(diff "$scratch/linux.out" "$scratch/windows.out" | head -n 10 | sed "s/\r/\\\\r/g")")
    fi
    cmp -s "$scratch/linux.err" "$scratch/windows.err" ||
        problems+=("standard error differs:
$(diff "$scratch/linux.err" "$scratch/windows.err" | head -n 10 | sed "s/\r/\\\\r/g")")
    # Two empty outputs would agree on nothing.
    [[ -s $scratch/linux.out || -s $scratch/linux.err ]] || problems+=("the Linux program printed nothing")

    if [[ ${#problems[@]} -eq 0 ]]; then
        passed=$((passed + 1))
        echo "same: zarvel-calc $* (exit status $linux_status)"
    else
        failed=$((failed + 1))
        echo "DIFFERENT: zarvel-calc $*"
        printf '  %s\n' "${problems[@]}"
    fi
}

# The four results, in both programs' targets and a number of its own.
check exact '' 1000 0 1 3000
check exact '' --target orbital 1000 0 1 3000
check exact '' --target 9000,5 20000 500 10 4000
# A negative start speed is a value, not an option.
check exact '' 1000 -5 1 3000
# Arguments outside the ANSI code page: a Cyrillic exponent letter, infinity
# and the Unicode minus must arrive as typed.
check exact '' 1000 0 1 3,0е3
check exact '' 1000 0 0,1 −3000
check exact '' 1000 0 1 -∞
# Every state of a run, and every 100000th of a run of 16 million.
check exact '' --table 1000 0 1 3000
check exact '' --table --every 100000 16777216 0 1 3000
# A fault: its table so far, the Russian explanation and status 1; a run that
# settles unreachable after 30 million ejections, the same.
check exact '' 100 0 10 1000
check exact '' --table 100 0 10 1000
check exact '' --table --every 1000000 16777215 0 2 1
# What the user typed wrong: a Russian message naming it and status 2.
check exact '' 1000 0 abc 3000
check exact '' 1000 0 один 3000
check exact '' 1000 0 1
check exact '' --every 10 1000 0 1 3000
# Teachers' lists from standard input, one line that cannot be read, and from a
# file (with Windows line ends) and a folder whose names are not in the ANSI
# code page.
check exact $'1000 0 1 3000\n20000\t500\t10\t4000\n1000 0 x 3000\n100 0 10 1000\n' --batch -
printf '1000 0 1 3000\r\n1000 0 0,1 3000\r\n' >"$scratch/варианты.txt"
mkdir "$scratch/папка"
check exact '' --batch "$scratch/варианты.txt"
check exact '' --batch "$scratch/папка"
# The rocket equation beside the run, and the series of halved portions.
check exact '' --compare 1000 0 1 3000
check converge '' --converge 8 1000 0 1 3000
check converge '' --converge 4 1000 0 0,1 3000
# Past m/2^16 the exact columns come from the closed form (counts near 10^9).
check converge '' --converge 20 1000 0 1 3000
check exact '' --help
check exact '' --version

echo "crosscheck: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
