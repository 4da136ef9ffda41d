#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the study window's step tab on a virtual X server under
# openbox: zarvel2 calculates 1000, 0, 1, 3000, Ctrl+G opens the study, the
# step tab is clicked, a jump of 400 and → take it to ejection 402, and the
# window is saved as
# docs/study-steps.png, then under the dark GTK theme Adwaita:dark as
# docs/study-steps-dark.png, and at 800 × 600 (the panel under the chart) as
# docs/study-steps-small.png. Needs what scripts/screenshots.sh installs and
# openbox; builds nothing (set ZARVEL_BUILD_DIR).
#
#   scripts/step_screenshots.sh
set -euo pipefail
self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cd "$(dirname "$self")/.."

build_dir=${ZARVEL_BUILD_DIR:-build}
# keys_to and open_study.
# shellcheck source=lib/study_window.sh
source "$(dirname "$self")/lib/study_window.sh"

capture() {
    local picture=$1 size=${2:-}
    openbox >/dev/null 2>&1 &
    local wm=$!
    sleep 1
    # With no focus to take, xdotool warns on every key; the keys still arrive.
    exec 3>&2 2>/dev/null
    open_study
    if [[ -n $size ]]; then
        xdotool windowsize --sync "$study" ${size/x/ }
        sleep 1
    fi
    # The fourth tab, clicked where it lies, then the panel's heading, so
    # that the arrows reach the panel.
    xdotool mousemove --window "$study" "${ZARVEL_STEP_TAB_X:-470}" 58 click 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$study")"
    # The panel's heading: beside the chart, or under it in a small window.
    if [[ -z $size ]]; then
        xdotool mousemove --window "$study" $((WIDTH - 200)) 88 click 1
    else
        xdotool mousemove --window "$study" 60 $((HEIGHT - 162)) click 1
    fi
    sleep 0.3
    # Tab to the jump field past «Шаг», «Пуск» and the speed (the backward
    # controls are off at the first step), a jump of 400, and a step.
    xdotool key Tab Tab Tab Tab ctrl+a
    xdotool type --delay 20 400
    xdotool key Return
    sleep 0.7
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
    xdotool key Right
    sleep 0.15
    exec 2>&3 3>&-
    import -window "$study" "$picture"
    kill "$program" "$wm"
    wait "$program" "$wm" 2>/dev/null || true
}

if [[ ${1:-} == --capture ]]; then
    shift
    capture "$@"
    exit 0
fi

xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-steps.png
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-steps-dark.png
xvfb-run -a -s "-screen 0 1280x1000x24" "$self" --capture docs/study-steps-small.png 800x600
echo "saved docs/study-steps.png, docs/study-steps-dark.png and docs/study-steps-small.png"
