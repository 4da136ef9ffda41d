#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every file of the repository states its copyright and licence
# as REUSE asks: the two SPDX lines in the file itself, or a path pattern of
# REUSE.toml for a file that cannot carry a comment. The licence text itself
# (LICENSE) needs neither. Skipped (status 77) outside a git work tree, as in
# a source archive.
#
#   check_reuse.sh SOURCE_DIR
#
# Needs git.
set -euo pipefail
cd "$1"
command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
    echo "not a git work tree: nothing to check"
    exit 77
}

# REUSE.toml's path patterns, "**/" meaning any folders (or none), "*" any
# part of a name; shell patterns match '/' with '*' as well, which is close
# enough for the patterns written there.
patterns=()
while IFS= read -r pattern; do
    pattern=${pattern//\*\*\//}
    patterns+=("${pattern//\*\*/*}")
done < <(sed -n 's/^path *= *\[\(.*\)\]/\1/p' REUSE.toml | grep -o '"[^"]*"' | tr -d '"')
[[ ${#patterns[@]} -gt 0 ]] || { echo "FAIL: REUSE.toml has no path patterns" >&2; exit 1; }

covered() {
    local file=$1 pattern
    for pattern in "${patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is meant to match
        [[ $file == $pattern || $file == */$pattern ]] && return 0
    done
    return 1
}

missing=()
while IFS= read -r -d '' file; do
    [[ $file == LICENSE || ! -f $file ]] && continue
    if grep -q 'SPDX-FileCopyrightText: 2026 Zarvel developers' "$file" &&
        grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' "$file"; then
        continue
    fi
    covered "$file" || missing+=("$file")
done < <(git ls-files -z)

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "FAIL: these files have neither the two SPDX lines nor a REUSE.toml pattern:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "every file states its copyright and licence"
