#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times a one-picture sheet (box 480, margin 20, quality 85) of a phone's
# 12-megapixel HEIC photograph (4032 x 3024, a grid of 512 x 512 HEVC tiles)
# side by side, in one run, with:
#  - libheif: tavistry-bench-libheif, libheif's own decode of the file to
#    8-bit RGB and nothing else, the yardstick (the target: tavistry's
#    processor time at most 1.10 times it);
#  - vips: vipsthumbnail of the file into the box, as a JPEG (tavistry should
#    take less wall time);
#  - ImageMagick: convert into the box, as a JPEG.
# Peak memory is to stay within the decoded picture (4032 x 3024 x 3 bytes,
# 35 MB) plus 64 MB. Prints medians of wall time, processor time and peak
# memory, with ratios to libheif.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-heic.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
runs=${RUNS:-7}
export sheet_command="$build/src/cli/tavistry-sheet" libheif_command="$build/bench/tavistry-bench-libheif"
export box=480 margin=20 quality=85
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH
picture=$(bench_input phone.heic)
export picture

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

run_tavistry() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" "$picture"
}
run_libheif() {
  exec "$libheif_command" "$picture"
}
run_vips() {
  exec vipsthumbnail -s "${box}x${box}>" -o "$work/vips.jpg[Q=$quality]" "$picture"
}
run_imagemagick() {
  exec "$convert" "$picture" -resize "${box}x${box}>" -quality "$quality" "$work/imagemagick.jpg"
}
export -f run_tavistry run_libheif run_vips run_imagemagick

echo "HEIC: $picture ($(stat -c %s "$picture") bytes)"
side_by_side "$work" "$runs" libheif libheif tavistry vips imagemagick
