#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and checks that every installed
# program has a manual page in English and in Russian, that man finds each
# by the program's name, and that neither man nor lexgrog (which makes the
# whatis entry apropos shows) finds a fault in it. The man command is the
# one lintian runs on a package's pages.
#
#   check_manual_pages.sh BUILD_DIR
#
# Needs cmake, man and lexgrog (Debian's man-db).
set -euo pipefail
build=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
man_dir=$prefix/share/man

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

programs=()
for binary in "$prefix"/bin/*; do
    programs+=("$(basename "$binary")")
done
[[ ${#programs[@]} -ge 2 ]] || fail "only ${#programs[@]} programs are installed"

for name in "${programs[@]}"; do
    for folder in man1 ru/man1; do
        page=$man_dir/$folder/$name.1.gz
        if [[ ! -f $page ]]; then
            fail "$name has no manual page $folder/$name.1.gz"
            continue
        fi
        gzip -t "$page" || fail "$folder/$name.1.gz is not a gzip file"

        # The whatis entry must be "name - what it does", for this program.
        if whatis=$(lexgrog "$page"); then
            [[ $whatis == *": \"$name - "?*'"' ]] || fail "the whatis entry of $folder/$name.1.gz is $whatis"
        else
            fail "lexgrog finds no whatis entry in $folder/$name.1.gz: $whatis"
        fi

        # Any warning of groff or man (a bad macro, a line it cannot fill,
        # a character it cannot show) is a fault.
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
            fail "man cannot format $folder/$name.1.gz"
        [[ -z $warnings ]] || fail "man warns about $folder/$name.1.gz:"$'\n'"$warnings"
    done

    # man must find the English page by name, and the Russian one for -L ru.
    found=$(MANPATH=$man_dir man -w "$name" 2>/dev/null) || found=
    [[ $found == "$man_dir/man1/$name.1.gz" ]] || fail "man -w $name finds '$found'"
    found=$(MANPATH=$man_dir man -L ru -w "$name" 2>/dev/null) || found=
    [[ $found == "$man_dir/ru/man1/$name.1.gz" ]] || fail "man -L ru -w $name finds '$found'"
done

[[ $failed -eq 0 ]] || { echo "--- installed pages:" >&2; (cd "$prefix" && find share/man -type f | sort) >&2; exit 1; }
echo "manual pages in English and Russian for: ${programs[*]}"
