#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the colour conversion to sRGB:
#  - colour_bench: planning a Display P3 conversion, and applying it to a
#    fitted 480 x 320 picture and to a 6000 x 4000 one, and a gray picture's
#    level table (medians);
#  - what it costs a run: a 6000 x 4000 JPEG tagged Display P3 (quality 92,
#    4:2:0) made into a one-picture sheet in a 480 box, converted and with
#    --no-color-convert, side by side (the target: converting costs at most
#    3% of the run), with the peers a user would pick for the same sheet,
#    libvips (vipsthumbnail) and ImageMagick (convert), as they treat the
#    profile by default. Prints medians of wall time, processor time and
#    peak memory, with ratios to the run that keeps the stored colours.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-colour.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"

"$build/bench/colour_bench" --benchmark_repetitions="${RUNS:-15}" \
  --benchmark_report_aggregates_only=true --benchmark_filter='.' 2>&1 | grep -E "median|^Benchmark|^-"

runs=${RUNS:-21}
export sheet_command="$build/src/cli/tavistry-sheet"
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH
export box=480 quality=85
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work
photo=$(bench_input display-p3.jpg)
export photo

run_tavistry_converted() {
  exec "$sheet_command" -q "$quality" -b "$box" --quiet -o "$work/converted.jpg" "$photo"
}
run_tavistry_no_convert() {
  exec "$sheet_command" -q "$quality" -b "$box" --quiet --no-color-convert \
    -o "$work/no-convert.jpg" "$photo"
}
run_vips() { exec vipsthumbnail -s "${box}x${box}>" -o "$work/vips.jpg[Q=$quality]" "$photo"; }
run_imagemagick() {
  exec "$convert" -define jpeg:size=$((2 * box))x$((2 * box)) "$photo" -resize "${box}x${box}>" \
    -quality "$quality" -sampling-factor 2x2 "$work/imagemagick.jpg"
}
export -f run_tavistry_converted run_tavistry_no_convert run_vips run_imagemagick

echo "== 6000 x 4000 JPEG tagged Display P3, box $box"
side_by_side "$work" "$runs" tavistry_no_convert tavistry_no_convert tavistry_converted vips \
  imagemagick
