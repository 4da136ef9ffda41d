# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The study window as the screenshot scripts reach it on their virtual X
# server, sourced by scripts/study_screenshots.sh and
# scripts/step_screenshots.sh (both set $build_dir first).

# Keys through XTEST to the focused window: a shortcut sent to a window as
# an event of its own does not reach Qt's menu actions. With a window
# manager, the window is activated first.
keys_to() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    shift
    xdotool "$@"
}

# Starts zarvel2, types the textbook run (1000, 0, 1, 3000), calculates and
# opens the study with Ctrl+G: sets $program, $main and $study.
open_study() {
    "$build_dir/zarvel2" &
    program=$!
    main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarvel$' | head -n 1)
    sleep 1
    keys_to "$main" type --delay 20 1000
    xdotool key Tab
    xdotool type --delay 20 0
    xdotool key Tab
    xdotool type --delay 20 1
    xdotool key Tab
    xdotool type --delay 20 3000
    xdotool key Return
    sleep 1
    xdotool key ctrl+g
    study=$(timeout 20 xdotool search --sync --onlyvisible --name "сследование расчёта" | head -n 1)
    sleep 2
}
