#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every Russian text a user reads is written in the words layer (runtime/):
# fails with file:line for each C++ string literal outside it that holds a
# Cyrillic letter. Tests, benchmarks and fuzzers may quote the words they
# check; the command line's help page (cli/help_text.*) is a page of its own,
# as window/help/help.html is. The files listed in NotYetMoved still hold
# such literals; the check fails too when one of them no longer does, so
# that the list only shrinks. Needs git and perl.
#
#   runtime/tests/check_words_layer.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: check_words_layer.sh SOURCE_DIR}"

NotYetMoved=(
    app/command_line.cpp
    app/main.cpp
    app/study_wiring.cpp
    study/table_panel.cpp
    window/form1.cpp
    window/help_window.cpp
)

# file:line of each literal with a Cyrillic letter, comments left out.
literals() {
    perl -CSD -ne '
        my ($code, $in, $esc) = ("", 0, 0);
        for my $c (split //) {
            if ($in) { $code .= $c; if ($esc) { $esc = 0 } elsif ($c eq "\\") { $esc = 1 } elsif ($c eq "\"") { $in = 0 } next }
            last if $c eq "/" && substr($code, -1) eq "/";
            $in = 1 if $c eq "\"";
            $code .= $c;
        }
        while ($code =~ /"((?:[^"\\]|\\.)*)"/g) {
            if ($1 =~ /\p{Cyrillic}/) { print "$ARGV:$.\n"; last }
        }
        close ARGV if eof;
    ' "$@"
}

mapfile -t files < <(git ls-files '*.cpp' '*.h' |
    grep -Ev '^runtime/|/tests/|/bench/|/fuzz/|^cli/help_text\.(cpp|h)$')
failed=0
found=$(literals "${files[@]}")
for file in "${files[@]}"; do
    hits=$(grep -c "^$file:" <<<"$found" || true)
    listed=0
    for moved in "${NotYetMoved[@]}"; do [[ $file == "$moved" ]] && listed=1; done
    if ((hits > 0 && !listed)); then
        grep "^$file:" <<<"$found" | sed 's/$/: a Russian text outside the words layer (runtime\/)/' >&2
        failed=1
    elif ((hits == 0 && listed)); then
        echo "$file: holds no Russian text any more; take it off NotYetMoved" >&2
        failed=1
    fi
done
exit $failed
