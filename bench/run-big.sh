#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR disable=SC2034 # side_warm_up is read by side-by-side.sh
# Times tavistry-sheet on single pictures far larger than a camera's, fitted
# into box 480 (margin 20, quality 85), side by side with the floor
# (tavistry-bench-floor: the picture decoded once, rows dropped, and the
# sheet encoded) and with `vips thumbnail` to the same box, in one run:
#  - a 20000 x 20000 RGB PNG (targets: wall time at most vips's, peak memory
#    at most the file's size + 64 MB);
#  - a 40000 x 40000 grayscale PNG (the same memory target);
#  - a valid all-black 30000 x 30000 RGB PNG of a few megabytes;
#  - a 17000 x 11336 progressive JPEG without chroma subsampling.
# Prints medians of wall time, processor time and peak memory, with ratios to
# the floor, and the memory target where there is one. There is no warm-up round:
# the files are read once into the page cache instead. Only the picture with a
# time target is run several times; peak memory varies little between runs.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-big.sh [INPUT...]
#   (RUNS=n to change the count for huge.png, 3;
#    INPUT: huge.png huge-gray.png black.png progressive.jpg)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
side_warm_up=0  # read by side_by_side
export sheet_command="$build/src/cli/tavistry-sheet" floor_command="$build/bench/tavistry-bench-floor"
export box=480 margin=20 quality=85

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

run_tavistry() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" "$picture"
}
run_floor() {
  exec "$floor_command" -q "$quality" -m "$margin" -b "$box" -o "$work/floor.jpg" "$picture"
}
run_vips() {
  exec vips thumbnail "$picture" "$work/vips.jpg[Q=$quality]" "$box" --height "$box" --size down
}
export -f run_tavistry run_floor run_vips

names=("$@")
[[ $# -eq 0 ]] && names=(huge.png huge-gray.png black.png progressive.jpg)
for name in "${names[@]}"; do
  picture=$(bench_input "$name")
  export picture
  echo
  echo "== $name: $(file -b "$picture" | cut -d, -f1-3), $(($(stat -c %s "$picture") / 1024 / 1024)) MB"
  cat "$picture" >/dev/null
  runs=1
  [[ $name == huge.png ]] && runs=${RUNS:-3}
  side_by_side "$work" "$runs" floor tavistry floor vips
  if [[ $name == huge*.png ]]; then
    echo "memory target for tavistry: file + 64 MB = $(($(stat -c %s "$picture") / 1024 / 1024 + 64)) MB"
  fi
done
