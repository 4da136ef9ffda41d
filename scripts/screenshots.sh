#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts each program on a virtual X server and saves a picture of its window:
# docs/zarvel2.png after typing 1000, 0, 1, 3000 and pressing Enter, which
# calculates; docs/zarvel.png as it opens; docs/zarvel2-dark.png as the first
# under the dark GTK theme Adwaita:dark. Not part of the tests; it installs the
# Debian packages it needs (with sudo when not root) and builds into
# ${ZARVEL_BUILD_DIR:-build} when the programs are missing.
#
#   scripts/screenshots.sh
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}

# Runs inside xvfb-run: starts one program, optionally calculates the
# textbook case, and captures the program's window alone.
capture() {
    local program=$1 output=$2 calculate=$3
    "$build_dir/$program" &
    local pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarvel$' | head -n 1)
    sleep 1
    if [[ $calculate == yes ]]; then
        # With no window manager xdotool warns about the input focus on every
        # key; the keys still arrive.
        exec 3>&2 2>/dev/null
        # The focus starts in Text1; Tab goes on through Text2 to Text4.
        xdotool mousemove --window "$window" 400 800
        xdotool type --delay 20 --window "$window" 1000
        xdotool key --window "$window" Tab
        xdotool type --delay 20 --window "$window" 0
        xdotool key --window "$window" Tab
        xdotool type --delay 20 --window "$window" 1
        xdotool key --window "$window" Tab
        xdotool type --delay 20 --window "$window" 3000
        # Enter in a box presses «Выполнить  рассчет».
        xdotool key --window "$window" Return
        sleep 1
        exec 2>&3 3>&-
    fi
    import -window "$window" "$output"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# The script runs itself under xvfb-run for each capture.
if [[ ${1:-} == --capture ]]; then
    shift
    capture "$@"
    exit 0
fi

# xvfb and xauth: the virtual X server; xdotool: typing and clicking;
# imagemagick: import, the capture; qt6-gtk-platformtheme: Qt's GTK 3 theme,
# which gives the dark picture its colours from GTK_THEME; gnome-themes-extra:
# the Adwaita-dark theme files for GTK.
packages=(xvfb xauth xdotool imagemagick qt6-gtk-platformtheme gnome-themes-extra)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ ! -x $build_dir/zarvel2 || ! -x $build_dir/zarvel ]]; then
    ZARVEL_BUILD_DIR=$build_dir ./setup.sh build
fi
mkdir -p docs

# 96 dpi, the resolution the layout's point sizes are measured at.
server_args="-screen 0 1280x1024x24 -dpi 96"
xvfb-run -a -s "$server_args" bash "$self" --capture zarvel2 docs/zarvel2.png yes
xvfb-run -a -s "$server_args" bash "$self" --capture zarvel docs/zarvel.png no
# The desktop's dark theme: the captions must stay dark on the form's grey.
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "$server_args" bash "$self" --capture zarvel2 docs/zarvel2-dark.png yes
echo "screenshots.sh: saved docs/zarvel2.png, docs/zarvel.png and docs/zarvel2-dark.png"
