#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR disable=SC2086 # paths without spaces
# Times tavistry-sheet on a one-picture sheet of a 4032 x 3024 lossy WebP
# photograph (box 480, margin 20, quality 85) side by side, in one run, with
# the yardstick, a plain libwebp decode of the file into 24-bit pixels
# (tavistry-bench-webp-decode), and with the peers: vipsthumbnail (which has
# libwebp decode at a smaller scale) and ImageMagick's convert. The target:
# tavistry's processor time at most 1.10 x the plain decode's. Prints medians
# of wall time, processor time and peak memory, with ratios to the plain
# decode.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-webp.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
runs=${RUNS:-9}
export sheet_command="$build/src/cli/tavistry-sheet" decode_command="$build/bench/tavistry-bench-webp-decode"
export box=480 margin=20 quality=85
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH
picture=$(bench_input phone.webp)
export picture

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

run_libwebp() {
  exec "$decode_command" "$picture"
}
run_tavistry() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" "$picture"
}
run_vips() {
  exec vipsthumbnail -s "${box}x${box}>" -o "$work/vips.jpg[Q=$quality]" "$picture"
}
run_imagemagick() {
  exec "$convert" "$picture" -resize "${box}x${box}>" -quality "$quality" \
    -sampling-factor 2x2 "$work/imagemagick.jpg"
}
export -f run_libwebp run_tavistry run_vips run_imagemagick

echo "== one 4032 x 3024 lossy WebP photograph ($(stat -c %s "$picture") bytes)"
side_by_side "$work" "$runs" libwebp libwebp tavistry vips imagemagick
