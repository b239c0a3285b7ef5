#!/usr/bin/env bash
# Renders tessarindo.svg to the committed PNG sizes: Chromium draws it at
# 1024 px (it renders SVG faithfully, with transparency), ImageMagick scales.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --hide-scrollbars --default-background-color=00000000 \
  --window-size=256,256 --force-device-scale-factor=4 --screenshot="$work/big.png" \
  "file://$PWD/tessarindo.svg" 2>/dev/null
for size in 32 128 256; do
  convert "$work/big.png" -filter Lanczos -resize "${size}x${size}" -strip "tessarindo-$size.png"
done
