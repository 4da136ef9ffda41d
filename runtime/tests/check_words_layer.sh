#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every Russian text a user reads is written in the words layer (runtime/):
# fails with file:line for each C++ string literal outside it that holds a
# Cyrillic letter. Tests, benchmarks and fuzzers may quote the words they
# check; the command line's help page (cli/help_text.*) is a page of its own,
# as window/help/help.html is. Needs git and perl.
#
#   runtime/tests/check_words_layer.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: check_words_layer.sh SOURCE_DIR}"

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
found=$(literals "${files[@]}")
if [[ -n $found ]]; then
    sed 's/$/: a Russian text outside the words layer (runtime\/)/' <<<"$found" >&2
    exit 1
fi
