#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every Russian text a user reads is written in the words layer (text/):
# fails with file:line for each C++ string literal outside it that holds a
# Cyrillic letter. Tests, benchmarks and fuzzers may quote the words they
# check; the command line's help page (cli/help_text.*) is a page of its own,
# as window/help/help.html is. The web page's scripts, styles and template
# (web/, its tests and benchmarks aside) are held to the same: a script's
# string literal, or anything outside a comment of the template or the
# styles, with a Cyrillic letter is a text the page should take from the
# core. Needs git and perl.
#
#   text/tests/check_words_layer.sh SOURCE_DIR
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

# file:line of each Cyrillic letter in a web script's string literal (',
# ", `), comments left out; a / after an operator or an opening bracket
# begins a regular expression, read through to its end.
script_literals() {
    perl -CSD -0777 -ne '
        my $line = 1;
        my ($quote, $start, $text, $prev) = ("", 0, "", "(");
        my $i = 0;
        my $n = length;
        while ($i < $n) {
            my $c = substr($_, $i, 1);
            my $next = substr($_, $i + 1, 1);
            if ($quote ne "") {
                if ($c eq "\\") { $text .= substr($_, $i, 2); $line++ if $next eq "\n"; $i += 2; next }
                $line++ if $c eq "\n";
                if ($c eq $quote) {
                    print "$ARGV:$start\n" if $text =~ /\p{Cyrillic}/;
                    ($quote, $text, $prev) = ("", "", "a");
                } else { $text .= $c }
                $i++;
                next;
            }
            if ($c eq "/" && $next eq "/") { $i = index($_, "\n", $i); $i = $n if $i < 0; next }
            if ($c eq "/" && $next eq "*") {
                my $end = index($_, "*/", $i + 2);
                $end = $n if $end < 0;
                $line += () = substr($_, $i, $end - $i) =~ /\n/g;
                $i = $end + 2;
                next;
            }
            if ($c eq "\x27" || $c eq "\"" || $c eq "`") { ($quote, $start) = ($c, $line); $i++; next }
            if ($c eq "/" && $prev =~ /[(,=:\[!&|?{};+\-*%<>~^]/) { ($quote, $start) = ("/", $line); $i++; next }
            $line++ if $c eq "\n";
            $prev = $c if $c !~ /\s/;
            $i++;
        }
    ' "$@"
}

# file:line of each Cyrillic letter outside the comments of a template or
# a style sheet.
markup_letters() {
    perl -CSD -0777 -ne '
        s{(<!--.*?-->|/\*.*?\*/)}{ my $c = $1; $c =~ s/[^\n]//g; $c }gse;
        my $line = 1;
        for (split /\n/, $_, -1) { print "$ARGV:$line\n" if /\p{Cyrillic}/; $line++ }
    ' "$@"
}

mapfile -t files < <(git ls-files '*.cpp' '*.h' |
    grep -Ev '^text/|/tests/|/bench/|/fuzz/|^cli/help_text\.(cpp|h)$')
failed=0
while read -r hit; do
    [[ -n $hit ]] && echo "$hit: a Russian text outside the words layer (text/)" >&2 && failed=1
done < <(literals "${files[@]}" </dev/null)
mapfile -t scripts < <(git ls-files 'web/*.js' | grep -Ev '/tests/|/bench/')
mapfile -t markup < <(git ls-files 'web/*.html' 'web/*.css' | grep -Ev '/tests/|/bench/')
while read -r hit; do
    [[ -n $hit ]] && echo "$hit: a Russian text outside the words layer (text/)" >&2 && failed=1
done < <(script_literals "${scripts[@]}" </dev/null; markup_letters "${markup[@]}" </dev/null)
exit $failed
