#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out every C++ source of the repository by .clang-format (Debian 12's
# clang-format, 14), or with --check only reports the files that differ from it
# and fails. Needs git: the files are the committed and staged ones.
#
#   scripts/format.sh            rewrite the files in place
#   scripts/format.sh --check    change nothing; fail when a file would change
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format=$(command -v clang-format-14 || command -v clang-format) || {
    echo "format.sh: clang-format is not installed (Debian package clang-format)" >&2
    exit 2
}
mode=(-i)
case ${1:-} in
    "") ;;
    --check) mode=(--dry-run -Werror --ferror-limit=1) ;;  # one message a file
    *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$format" "${mode[@]}"
[[ ${mode[0]} == -i ]] || echo "format.sh: every file is laid out as .clang-format says"
