#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles a program's generated version block the way a MinGW build does and
# reads the result back, so that what Windows would show is what is checked.
#
#   check_version_resource.sh RC_FILE NAME DISPLAY_VERSION "A, B, C, D"
#
# Needs i686-w64-mingw32-windres (Debian's binutils-mingw-w64-i686) and cpp.
# Debian has no MinGW preprocessor without the whole cross compiler, and the
# file needs no Windows headers, so the system's cpp stands in for it.
set -euo pipefail
rc=$1 name=$2 version=$3 numbers=$4

windres=i686-w64-mingw32-windres
if ! command -v "$windres" >/dev/null; then
    echo "FAIL: $windres is missing; install Debian's binutils-mingw-w64-i686" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$windres" --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED -O coff -i "$rc" -o "$work/version.o"
"$windres" -J coff -i "$work/version.o" -O rc -o "$work/decoded.rc"

failed=0
expect() {
    if ! grep -qxF -- "$1" <(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' "$work/decoded.rc"); then
        echo "FAIL: $rc: no line '$1' in the compiled block" >&2
        failed=1
    fi
}
expect "FILEVERSION $numbers"
expect "PRODUCTVERSION $numbers"
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
expect "VALUE \"InternalName\", \"$name\""
expect "VALUE \"OriginalFilename\", \"$name.exe\""
if [[ $failed -ne 0 ]]; then
    echo "--- decoded block:" >&2
    cat "$work/decoded.rc" >&2
    exit 1
fi
echo "$name: the version block compiles and carries $version, $numbers, $name, $name.exe"
