#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the slot thumbnail, one process per run, as the window makes it when a
# picture is opened into a slot (tavistry-slot-thumbnail: LoadSlot(path, 117,
# 117)), side by side with the floor for the same file
# (tavistry-bench-floor-thumbnail: the file decoded only as far as a 117 x 117
# box needs, rows dropped):
#  - a 6000 x 4000 photograph-like JPEG (quality 92, 4:2:0), also against
#    libjpeg-turbo's own djpeg -scale 1/8 (target: at most 1.1 x djpeg);
#  - a 6000 x 4000 RGB PNG, where the floor is a plain libpng decode of every
#    row, streamed from the file (target: at most 1.05 x the floor).
# Prints medians of wall time, processor time and peak memory, with ratios to
# the floor.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-thumbnail.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
runs=${RUNS:-21}
export slot_command="$build/bench/tavistry-slot-thumbnail"
export floor_command="$build/bench/tavistry-bench-floor-thumbnail"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_tavistry() { exec "$slot_command" "$picture"; }
run_floor() { exec "$floor_command" "$picture"; }
run_djpeg() { exec djpeg -scale 1/8 -outfile /dev/null "$picture"; }
export -f run_tavistry run_floor run_djpeg

echo "== 6000 x 4000 JPEG"
picture=$(bench_input photo1.jpg)
export picture
echo "tavistry's thumbnail: $("$slot_command" "$picture")"
side_by_side "$work" "$runs" floor tavistry floor djpeg

echo
echo "== 6000 x 4000 RGB PNG"
picture=$(bench_input photo.png)
echo "tavistry's thumbnail: $("$slot_command" "$picture")"
side_by_side "$work" "$runs" floor tavistry floor
