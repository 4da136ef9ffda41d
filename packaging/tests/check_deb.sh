#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks what it holds and what it depends on, has
# lintian check it, and starts zarvel2 from the unpacked package.
#
#   check_deb.sh BUILD_DIR
#
# Needs cpack, dpkg-deb and dpkg-shlibdeps (Debian's dpkg-dev), file and lintian.
set -euo pipefail
build=$(cd "$1" && pwd)

work=$(mktemp -d)
program=
cleanup() {
    if [[ -n $program ]] && kill -0 "$program" 2>/dev/null; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack could not build the package" >&2; exit 1; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: cpack made ${#debs[@]} packages" >&2; exit 1; }
deb=${debs[0]}

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

[[ $(dpkg-deb -f "$deb" Package) == zarvel ]] || fail "the package is $(dpkg-deb -f "$deb" Package), not zarvel"
[[ $(dpkg-deb -f "$deb" Version) == 1.00 ]] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Qt's widgets library comes from dpkg-shlibdeps; the font and Qt's Russian
# texts are named by hand.
for needed in libqt6widgets6 libstdc++6 fonts-liberation2 qt6-translations-l10n; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "the package does not depend on $needed"
done

listing=$(dpkg-deb -c "$deb")
for name in zarvel2 zarvel; do
    id=org.zarvel.$name
    for file in usr/bin/$name usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png; do
        grep -q " \./$file\$" <<<"$listing" || fail "the package does not hold /$file"
    done
done
# The command-line calculator goes into the package wherever it is built.
if [[ -x $build/zarvel-calc ]]; then
    grep -q " \./usr/bin/zarvel-calc\$" <<<"$listing" || fail "the package does not hold /usr/bin/zarvel-calc"
fi
# Every program in the package, the two windows and the calculator, has its
# manual pages.
programs=$(sed -n 's|.* \./usr/bin/\([^/]*\)$|\1|p' <<<"$listing")
for name in $programs; do
    for file in usr/share/man/man1/$name.1.gz usr/share/man/ru/man1/$name.1.gz; do
        grep -q " \./$file\$" <<<"$listing" || fail "the package does not hold /$file"
    done
done
for file in usr/share/doc/zarvel/copyright usr/share/doc/zarvel/changelog.gz; do
    grep -q " \./$file\$" <<<"$listing" || fail "the package does not hold /$file"
done

# Debian's own check of a package. Every error and warning is a fault; the
# package's overrides file says which tags are overridden, and why.
# Informational tags are shown but pass.
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 && lintian_status=0 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors or warnings (status $lintian_status)"
grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"

root=$work/root
dpkg-deb -x "$deb" "$root"
file -b "$root/usr/bin/zarvel2" | grep -q "not stripped" && fail "the packaged zarvel2 is not stripped"

# A program that cannot load Qt, its plugins or its window ends at once;
# one whose window is up waits for the user.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/zarvel2" >"$work/zarvel2.log" 2>&1 &
program=$!
sleep 3
if kill -0 "$program" 2>/dev/null; then
    echo "the unpacked zarvel2 is running with its window up"
else
    wait "$program" && status=0 || status=$?
    program=
    fail "the unpacked zarvel2 ended at once with status $status"
    cat "$work/zarvel2.log" >&2
fi

[[ $failed -eq 0 ]] || { echo "--- package contents:" >&2; echo "$listing" >&2; exit 1; }
echo "the zarvel package holds both programs and starts zarvel2"
