#!/usr/bin/env bash
# Regenerates the PNG icons and the Windows .ico from kt5530.svg (needs rsvg-convert, Debian
# librsvg2-bin). The PNGs are committed, so a build never runs this.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" kt5530.svg -o "icons/kt5530-$size.png"
done
# The Windows icon (icon resource 128 of kt5530.exe) holds every size; needs
# ImageMagick's convert.
convert $(for size in 16 32 48 64 128 256; do printf 'icons/kt5530-%s.png ' "$size"; done) kt5530.ico
