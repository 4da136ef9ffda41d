#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the programs' icon from the window's picture and renders the PNG sizes
# the hicolor theme wants. The icon is the same spacecraft, stood on a
# diagonal in a rounded tile of night sky, so that a tall picture fills a
# square. Run it after window/picture/spacecraft.svg changes and commit what
# it writes; the build uses the committed files and needs no image tools.
# Needs python3 and rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

picture=../../window/picture/spacecraft.svg
if ! command -v rsvg-convert >/dev/null; then
    echo "render.sh: rsvg-convert is missing; install Debian's librsvg2-bin" >&2
    exit 1
fi

python3 - "$picture" spacecraft.svg <<'PY'
import re, sys

source = open(sys.argv[1], encoding="utf-8").read()
root = re.search(r"<svg\b[^>]*>", source)
inner = source[root.end():source.rindex("</svg>")]
# The picture's own sky is a 140 x 400 band; turned on the diagonal its edges
# would show, so the tile draws one sky under everything instead.
inner, dropped = re.subn(r'\s*<rect[^>]*fill="url\(#sky\)"[^>]*/>', "", inner, count=1)
if dropped != 1:
    sys.exit("render.sh: the picture's sky rectangle was not found")

icon = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-FileCopyrightText: 2026 Zarvel developers -->
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!-- The Zarvel icon, written by packaging/icons/render.sh from the window's
     picture (window/picture/spacecraft.svg): the spacecraft on the diagonal
     in a rounded tile of night sky. Edit the picture, not this file. -->
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="icon-sky" x1="1" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#050a2e"/>
      <stop offset="0.6" stop-color="#142a6b"/>
      <stop offset="1" stop-color="#2d1f5e"/>
    </linearGradient>
    <clipPath id="icon-tile">
      <rect x="8" y="8" width="240" height="240" rx="40"/>
    </clipPath>
  </defs>
  <g clip-path="url(#icon-tile)">
    <rect x="8" y="8" width="240" height="240" fill="url(#icon-sky)"/>
    <!-- The ship's middle (70, 209) goes to the tile's centre, nose to the upper right. -->
    <g transform="translate(128 128) rotate(45) scale(0.75) translate(-70 -209)">
{inner.strip()}
    </g>
  </g>
</svg>
"""
open(sys.argv[2], "w", encoding="utf-8").write(icon)
PY

for size in 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" -o "spacecraft-$size.png" spacecraft.svg
done
echo "render.sh: wrote spacecraft.svg and spacecraft-{48,64,128,256}.png"
