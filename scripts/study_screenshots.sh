#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the study window on a virtual X server: zarvel2 calculates
# 1000, 0, 1, 3000, Ctrl+G opens the study, and its chart and its table are
# saved as docs/study-chart.png and docs/study-table.png, the convergence
# series for K = 20 (both gaps, and where single precision decides) as
# docs/study-convergence.png, and the chart again
# under the dark GTK theme Adwaita:dark as docs/study-chart-dark.png; then the
# chart is printed with Ctrl+P to Qt's «Печать в файл (PDF)» and the page,
# rendered by pdftoppm, saved as docs/study-print.png. Then two runs side by
# side: 1000, 0, 1, 3000 pinned (Ctrl+D), 1000, 0, 10, 3000 pinned, and
# 1000, 0, 1, 2000 on show, as docs/study-pinned.png. Needs what
# scripts/screenshots.sh installs, and installs poppler-utils (pdftoppm) if it
# is missing; builds nothing (set ZARVEL_BUILD_DIR).
#
#   scripts/study_screenshots.sh
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}

capture() {
    local chart=$1 table=$2 convergence=${3:-} printed=${4:-}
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
    if [[ -n $printed ]]; then
        # The print dialog offers Qt's PDF printer, writing to the home
        # folder under the chart's name.
        exec 3>&2 2>/dev/null
        xdotool key ctrl+p
        local dialog
        dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "Печать графика" | head -n 1)
        sleep 1
        # «Печать», under the GTK style the last button at its bottom right, clicked where it lies:
        # Return would go to the printer's choice, which has the focus under some styles.
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        xdotool mousemove --window "$dialog" $((WIDTH - 50)) $((HEIGHT - 23)) click 1
        sleep 3
        exec 2>&3 3>&-
        cp "$HOME/zarvel-график.pdf" "$printed"
    fi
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

# Types the portion and the gas speed anew into the main window, whose focus
# is still in the gas speed's box from the last Return, and calculates.
recalculate() {
    local window=$1 portion=$2 gas=$3
    xdotool windowfocus --sync "$window"
    # Shift+Tab and Tab select the box's whole text, which the typing replaces.
    xdotool key shift+Tab
    xdotool type --delay 20 "$portion"
    xdotool key Tab
    xdotool type --delay 20 "$gas"
    xdotool key Return
    sleep 2
}

capture_pinned() {
    local picture=$1
    "$build_dir/zarvel2" &
    local pid=$!
    local window study
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarvel$' | head -n 1)
    sleep 1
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
    study=$(timeout 20 xdotool search --sync --onlyvisible --name "Исследование" | head -n 1)
    sleep 2
    xdotool windowfocus --sync "$study"
    xdotool key ctrl+d
    sleep 1
    recalculate "$window" 10 3000
    xdotool windowfocus --sync "$study"
    xdotool key ctrl+d
    sleep 1
    recalculate "$window" 1 2000
    xdotool windowfocus --sync "$study"
    sleep 1
    exec 2>&3 3>&-
    import -window "$study" "$picture"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [[ ${1:-} == --capture-pinned ]]; then
    shift
    capture_pinned "$@"
    exit 0
fi

if [[ ${1:-} == --capture ]]; then
    shift
    capture "$@"
    exit 0
fi

if ! command -v pdftoppm >/dev/null; then
    as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends poppler-utils
fi

xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-chart.png docs/study-table.png \
    docs/study-convergence.png
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-chart-dark.png ""
# The printed page, under the dark theme: the paper is white whatever the
# screen. From a home folder of its own, so that no earlier file is taken for it.
print_home=$(mktemp -d)
trap 'rm -rf "$print_home"' EXIT
HOME=$print_home QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture "$print_home/shown.png" "" "" "$print_home/printed.pdf"
pdftoppm -png -r 100 -singlefile "$print_home/printed.pdf" docs/study-print
xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture-pinned docs/study-pinned.png
echo "saved docs/study-chart.png, docs/study-table.png, docs/study-convergence.png, docs/study-chart-dark.png,"\
    "docs/study-print.png and docs/study-pinned.png"
