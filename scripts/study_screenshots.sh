#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the study window on a virtual X server with a window manager
# (openbox), each program started with settings of its own (a fresh
# XDG_CONFIG_HOME: no text size or pins left from a user's session). zarvel2
# calculates 1000, 0, 1, 3000 and Ctrl+G opens the study, where it opens
# inside the screen at a size that fits.
#
# At 1366 × 768: the chart, light and dark (study-chart.png,
# study-chart-dark.png), the table (study-table.png), the convergence series
# for K = 20 turned down to K = 8, where single precision starts to decide
# (study-convergence.png), the chart printed with Ctrl+P to Qt's «Печать в
# файл (PDF)» under the dark theme and rendered by pdftoppm
# (study-print.png: the paper is white whatever the screen), and two runs
# pinned beside a third (study-pinned.png: 1000, 0, 1, 3000 and 1000, 0, 10,
# 3000 pinned with Ctrl+D, 1000, 0, 1, 2000 on show).
# The whole screen at 1366 × 768 with the study's text at 300 %
# (study-zoom300.png), at 800 × 600 (study-800x600.png, study-800x600-dark.png)
# and at the projector's 1920 × 1080 with QT_SCALE_FACTOR=2
# (study-projector.png, study-projector-dark.png).
# The model's error for 1000, 0, 10, 3000 in a window of 1200 × 700
# (study-model-error.png, study-model-error-dark.png), and «Открыть ссылку…»
# from the menu with a link typed and the one line for a bad link
# (study-link.png, study-link-refused.png, and -dark of each).
# The dark theme is GTK's Adwaita:dark through Qt's GTK 3 platform theme.
# Needs what scripts/screenshots.sh installs, openbox and poppler-utils;
# builds nothing (set ZARVEL_BUILD_DIR).
#
#   scripts/study_screenshots.sh
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}

# keys_to and open_study.
# shellcheck source=lib/study_window.sh
source "$(dirname "$self")/lib/study_window.sh"

close_program() {
    kill "$program"
    wait "$program" 2>/dev/null || true
}

# Types the portion and the gas speed anew into the main window, whose focus
# is still in the gas speed's box from the last Return, and calculates.
recalculate() {
    local portion=$1 gas=$2
    # Shift+Tab and Tab select the box's whole text, which the typing replaces.
    keys_to "$main" key shift+Tab
    xdotool type --delay 20 "$portion"
    xdotool key Tab
    xdotool type --delay 20 "$gas"
    xdotool key Return
    sleep 2
}

# The study's chart alone (`window`) or the whole screen (`screen`).
capture_chart() {
    local where=$1 picture=$2
    open_study
    if [[ $where == screen ]]; then
        import -window root "$picture"
    else
        import -window "$study" "$picture"
    fi
    close_program
}

# The table, then the convergence series (the window at its 1366 × 768 size:
# the series' box and button are clicked where they lie).
capture_tabs() {
    local table=$1 convergence=$2
    open_study
    # The tabs' mnemonics: «Таблица выбросов» and «Сходимость».
    keys_to "$study" key alt+Cyrillic_te
    sleep 1
    import -window "$study" "$table"
    keys_to "$study" key alt+Cyrillic_es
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
    close_program
}

# Ctrl+P, then «Печать»: the dialog's default button, by Return from the
# file's name where that reaches it (Qt's own platform theme); where it does
# not (the GTK one), the buttons follow GNOME's order and «Печать» is the
# last at the bottom right, clicked where it lies. Which one the keys or the
# click reached is told by the file: without it the script fails instead of
# taking an old page. The dialog offers Qt's PDF printer, writing to the
# home folder under the chart's name.
capture_print() {
    local printed=$1 file=$HOME/zarvel-график.pdf
    open_study
    keys_to "$study" key ctrl+p
    local dialog
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "Печать графика" | head -n 1)
    sleep 1
    keys_to "$dialog" key Tab Tab Return
    wait_for "$file" 5 || {
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        xdotool mousemove --window "$dialog" $((WIDTH - 50)) $((HEIGHT - 23)) click 1
        wait_for "$file" 20
    } || {
        echo "study_screenshots.sh: the print dialog wrote no page" >&3
        exit 1
    }
    sleep 1
    cp "$file" "$printed"
    close_program
}

# Waits up to `seconds` for `file` to be written.
wait_for() {
    local file=$1 seconds=$2
    for ((waited = 0; waited < seconds; ++waited)); do
        [[ -s $file ]] && return 0
        sleep 1
    done
    [[ -s $file ]]
}

capture_pinned() {
    local picture=$1
    open_study
    keys_to "$study" key ctrl+d
    sleep 1
    recalculate 10 3000
    keys_to "$study" key ctrl+d
    sleep 1
    recalculate 1 2000
    # The study in front again, over the main window.
    xdotool windowactivate --sync "$study" || true
    sleep 1
    import -window "$study" "$picture"
    close_program
}

# The model's error for 1000, 0, 10, 3000: the band between the two rules
# on the chart and the new rows beside it, the window at 1200 × 700.
capture_model_error() {
    local picture=$1
    open_study
    recalculate 10 3000
    xdotool windowsize --sync "$study" 1200 700
    xdotool windowactivate --sync "$study" || true
    sleep 2
    import -window "$study" "$picture"
    close_program
}

# «Исследование → Открыть ссылку…» from the main window's menu (its Alt
# keys) with a link typed, then a link with a key Zarvel does not know, and
# the one line that refuses it. Each window with openbox's frame: the title
# says what it is.
capture_link() {
    local typed=$1 refused=$2
    "$build_dir/zarvel2" &
    program=$!
    main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarvel$' | head -n 1)
    sleep 1
    keys_to "$main" key alt+Cyrillic_i
    sleep 0.5
    xdotool key Cyrillic_o
    local dialog message
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Открыть ссылку$' | head -n 1)
    sleep 0.5
    keys_to "$dialog" type --delay 10 'zarvel2.html#program=zarvel2&M0=1000&V0=0&m=10&u=3000&view=logmass&K=4'
    sleep 0.5
    import -frame -window "$dialog" "$typed"
    xdotool key ctrl+a
    xdotool type --delay 10 'zarvel2.html#M0=1000&V0=0&m=1&u=3000&colour=projector'
    xdotool key Return
    message=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ссылка на расчёт$' | head -n 1)
    sleep 1
    import -frame -window "$message" "$refused"
    close_program
}

# Inside xvfb-run: a window manager, settings of its own, then one capture.
if [[ ${1:-} == --inside ]]; then
    shift
    XDG_CONFIG_HOME=$(mktemp -d)
    export XDG_CONFIG_HOME
    # A text size chosen before, as Ctrl++ leaves it for the next time.
    if [[ -n ${STUDY_ZOOM:-} ]]; then
        mkdir -p "$XDG_CONFIG_HOME/Zarvel"
        printf '[study]\nzoom=%s\n' "$STUDY_ZOOM" >"$XDG_CONFIG_HOME/Zarvel/zarvel2.conf"
    fi
    openbox >/dev/null 2>&1 &
    sleep 1
    # With no focus to take, xdotool warns on every key; the keys still arrive.
    exec 3>&2 2>/dev/null
    "$@"
    exit 0
fi

for tool in openbox pdftoppm xdotool import; do
    command -v "$tool" >/dev/null || {
        echo "study_screenshots.sh: $tool is missing (openbox, poppler-utils, xdotool, imagemagick)" >&2
        exit 2
    }
done

# One picture: the screen's size, the scale, the theme, then the capture.
shoot() {
    local size=$1 scale=$2 theme=$3
    shift 3
    local theme_env=()
    [[ $theme == dark ]] && theme_env=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    env QT_SCALE_FACTOR="$scale" "${theme_env[@]}" \
        xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" "$self" --inside "$@"
}

# Few colours and no metadata: the pictures stay small.
shrink() {
    for picture in "$@"; do
        convert "$picture" -strip -colors 256 -define png:compression-level=9 "PNG8:$picture"
    done
}

# The printed page from a home folder of its own, so that no earlier file
# is taken for it.
print_home=$(mktemp -d)
trap 'rm -rf "$print_home"' EXIT

shoot 1366x768 1 light capture_chart window docs/study-chart.png
shoot 1366x768 1 dark capture_chart window docs/study-chart-dark.png
shoot 1366x768 1 light capture_tabs docs/study-table.png docs/study-convergence.png
HOME=$print_home shoot 1366x768 1 dark capture_print "$print_home/printed.pdf"
pdftoppm -png -r 100 -singlefile "$print_home/printed.pdf" docs/study-print
shoot 1366x768 1 light capture_pinned docs/study-pinned.png
STUDY_ZOOM=300 shoot 1366x768 1 light capture_chart screen docs/study-zoom300.png
shoot 800x600 1 light capture_chart screen docs/study-800x600.png
shoot 800x600 1 dark capture_chart screen docs/study-800x600-dark.png
shoot 1920x1080 2 light capture_chart screen docs/study-projector.png
shoot 1920x1080 2 dark capture_chart screen docs/study-projector-dark.png
shoot 1366x768 1 light capture_model_error docs/study-model-error.png
shoot 1366x768 1 dark capture_model_error docs/study-model-error-dark.png
shoot 1366x768 1 light capture_link docs/study-link.png docs/study-link-refused.png
shoot 1366x768 1 dark capture_link docs/study-link-dark.png docs/study-link-refused-dark.png
pictures=(docs/study-chart.png docs/study-chart-dark.png docs/study-table.png docs/study-convergence.png
    docs/study-print.png docs/study-pinned.png docs/study-800x600.png docs/study-800x600-dark.png
    docs/study-zoom300.png docs/study-projector.png docs/study-projector-dark.png
    docs/study-model-error.png docs/study-model-error-dark.png docs/study-link.png docs/study-link-refused.png
    docs/study-link-dark.png docs/study-link-refused-dark.png)
shrink "${pictures[@]}"
echo "study_screenshots.sh: saved ${pictures[*]}"
