#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders spacecraft.svg to spacecraft.gif, the picture the window embeds:
# 140 × 400, GIF89a, one frame, a full 256-entry colour table, not interlaced.
# Needs Debian's imagemagick and librsvg2-bin. Run it after editing the
# SVG and commit both files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# /usr/local/bin may hold a look-alike convert; Debian's is in /usr/bin.
convert=/usr/bin/convert
if ! [[ -x $convert ]]; then
    echo "render.sh: $convert is missing; install Debian's imagemagick" >&2
    exit 1
fi

# ImageMagick's own SVG reader drops gradients and transparency, so librsvg
# (package librsvg2-bin) draws the SVG and ImageMagick makes the GIF. The
# sky's gradient gives far more than 128 colours, so quantizing to 256 fills
# the whole 256-entry table; -strip keeps comments and profiles out.
if ! command -v rsvg-convert >/dev/null; then
    echo "render.sh: rsvg-convert is missing; install Debian's librsvg2-bin" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert --width 140 --height 400 --background-color '#050a2e' -o "$work/spacecraft.png" spacecraft.svg
"$convert" "$work/spacecraft.png" -alpha off -strip -dither FloydSteinberg -colors 256 \
    -interlace none +repage GIF:spacecraft.gif.new
mv spacecraft.gif.new spacecraft.gif

# Refuse to leave a picture the window cannot rely on.
python3 - spacecraft.gif <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
assert data[:6] == b"GIF89a", data[:6]
width, height = int.from_bytes(data[6:8], "little"), int.from_bytes(data[8:10], "little")
flags = data[10]
assert (width, height) == (140, 400), (width, height)
assert flags & 0x80 and (flags & 7) == 7, "no full 256-entry global colour table"
pos = 13 + 3 * 256
frames = 0
while data[pos] != 0x3B:
    if data[pos] == 0x21:          # extension: skip its sub-blocks
        pos += 2
        while data[pos]:
            pos += data[pos] + 1
        pos += 1
    elif data[pos] == 0x2C:        # image descriptor
        frames += 1
        local = data[pos + 9]
        assert not local & 0x40, "interlaced"
        pos += 10
        if local & 0x80:
            pos += 3 * (2 << (local & 7))
        pos += 1                   # LZW minimum code size
        while data[pos]:
            pos += data[pos] + 1
        pos += 1
    else:
        raise SystemExit(f"unexpected block {data[pos]:#x} at {pos}")
assert frames == 1, frames
print(f"{sys.argv[1]}: GIF89a {width}x{height}, 256-colour table, 1 frame, not interlaced, {len(data)} bytes")
PY
