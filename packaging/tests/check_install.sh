#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and checks that each program comes
# with everything a Linux desktop looks for: the binary, its menu entry, its
# icons in every size, its AppStream metainfo and its manual pages, and that
# these name each other correctly; and that the licence and the changelog
# are installed once for all.
#
#   check_install.sh BUILD_DIR
#
# Needs cmake, file (Debian's file) and appstreamcli (Debian's appstream).
set -euo pipefail
build=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

for name in zarvel2 zarvel; do
    id=org.zarvel.$name
    desktop=share/applications/$id.desktop
    metainfo=share/metainfo/$id.metainfo.xml
    files=("bin/$name" "$desktop" "$metainfo" "share/icons/hicolor/scalable/apps/$id.svg"
        "share/man/man1/$name.1.gz" "share/man/ru/man1/$name.1.gz")
    for size in 48 64 128 256; do
        files+=("share/icons/hicolor/${size}x$size/apps/$id.png")
    done
    for file in "${files[@]}"; do
        [[ -f $prefix/$file ]] || fail "$name: $file is not installed"
    done
    [[ -x $prefix/bin/$name ]] || fail "$name: bin/$name is not executable"

    # Each PNG must be the size of the folder it is in, or the theme scales it.
    for size in 48 64 128 256; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
        [[ -f $png ]] || continue
        file -b "$png" | grep -q "^PNG image data, $size x $size," ||
            fail "$name: ${size}x$size icon is $(file -b "$png")"
    done
    svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
    [[ -f $svg ]] && { file -b "$svg" | grep -q "SVG" || fail "$name: scalable icon is $(file -b "$svg")"; }

    # The menu entry must start this program and name the installed icon; the
    # metainfo must name the installed menu entry.
    if [[ -f $prefix/$desktop ]]; then
        grep -qx "Exec=$name" "$prefix/$desktop" || fail "$name: $desktop does not start $name"
        grep -qx "Icon=$id" "$prefix/$desktop" || fail "$name: $desktop does not name the icon $id"
    fi
    if [[ -f $prefix/$metainfo ]]; then
        grep -qF "<id>$id</id>" "$prefix/$metainfo" || fail "$name: $metainfo has another id"
        grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
            fail "$name: $metainfo does not launch $id.desktop"
        grep -qF '<release version="1.00"' "$prefix/$metainfo" || fail "$name: $metainfo has no release 1.00"
        grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$prefix/$metainfo" ||
            fail "$name: $metainfo does not give the licence GPL-3.0-or-later"
    fi
done

# The command-line calculator has no menu entry, only its pages.
if [[ -e $prefix/bin/zarvel-calc ]]; then
    for file in share/man/man1/zarvel-calc.1.gz share/man/ru/man1/zarvel-calc.1.gz; do
        [[ -f $prefix/$file ]] || fail "zarvel-calc: $file is not installed"
    done
fi

# Debian's names for the licence and the changelog, under the package's name.
for file in share/doc/zarvel/copyright share/doc/zarvel/changelog.gz; do
    [[ -f $prefix/$file ]] || fail "$file is not installed"
done
if [[ -f $prefix/share/doc/zarvel/copyright ]]; then
    head -n 1 "$prefix/share/doc/zarvel/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "share/doc/zarvel/copyright is not in the machine-readable format"
fi

# The two entries must not look alike in a menu.
names=$(grep -h '^Name\[ru\]=' "$prefix"/share/applications/org.zarvel.*.desktop | sort -u | wc -l)
[[ $names -eq 2 ]] || fail "the two menu entries do not have two different Russian names"

# AppStream's own check of the installed tree: metainfo, menu entries and
# icons together, as a software centre reads them.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree rejects the installed tree"

[[ $failed -eq 0 ]] || { echo "--- installed:" >&2; (cd "$prefix" && find . -type f | sort) >&2; exit 1; }
echo "both programs install with binary, menu entry, icons, metainfo and manual pages"
