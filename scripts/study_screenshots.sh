#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the study window on a virtual X server: zarvel2 calculates
# 1000, 0, 1, 3000, Ctrl+G opens the study, and its chart and its table are
# saved as docs/study-chart.png and docs/study-table.png, the convergence
# series for K = 20 (both gaps, and where single precision decides) as
# docs/study-convergence.png, and the chart again
# under the dark GTK theme Adwaita:dark as docs/study-chart-dark.png. Needs
# what scripts/screenshots.sh installs; builds nothing (set ZARVEL_BUILD_DIR).
#
#   scripts/study_screenshots.sh
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}

capture() {
    local chart=$1 table=$2 convergence=${3:-}
    "$build_dir/zarvel2" &
    local pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarvel$' | head -n 1)
    sleep 1
    # Keys through XTEST to the focused window: a shortcut sent to a window
    # as an event of its own does not reach Qt's menu actions.
    exec 3>&2 2>/dev/null
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 1000
    xdotool key Tab
    xdotool type --delay 20 0
    xdotool key Tab
    xdotool type --delay 20 1
    xdotool key Tab
    xdotool type --delay 20 3000
    xdotool key Return
    sleep 1
    xdotool key ctrl+g
    local study
    study=$(timeout 20 xdotool search --sync --onlyvisible --name "сследование расчёта" | head -n 1)
    sleep 2
    exec 2>&3 3>&-
    import -window "$study" "$chart"
    if [[ -n $table ]]; then
        exec 3>&2 2>/dev/null
        # The second tab, «Таблица выбросов», clicked where it lies.
        xdotool mousemove --window "$study" 225 58 click 1
        sleep 1
        exec 2>&3 3>&-
        import -window "$study" "$table"
        # The third tab, «Сходимость», K = 20 typed into its box, and «Рассчитать ряд».
        xdotool mousemove --window "$study" 345 58 click 1
        sleep 1
        xdotool mousemove --window "$study" 340 90 click 1
        xdotool key ctrl+a
        xdotool type --delay 20 20
        xdotool mousemove --window "$study" 428 90 click 1
        sleep 8
        # The table turned down to K = 8, where single precision starts to decide.
        xdotool mousemove --window "$study" 600 250 click --repeat 2 5
        sleep 1
        import -window "$study" "$convergence"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [[ ${1:-} == --capture ]]; then
    shift
    capture "$@"
    exit 0
fi

xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-chart.png docs/study-table.png \
    docs/study-convergence.png
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-chart-dark.png ""
echo "saved docs/study-chart.png, docs/study-table.png, docs/study-convergence.png and docs/study-chart-dark.png"
