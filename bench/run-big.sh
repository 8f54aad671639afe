#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR disable=SC2034 # side_warm_up is read by side-by-side.sh
# Times tavistry-sheet on single pictures far larger than a camera's, fitted
# into box 480 (margin 20, quality 85), side by side in one run with the floor
# (tavistry-bench-floor: the picture decoded once, rows dropped, and the
# sheet encoded) and the peers a user would pick: libvips (`vips thumbnail`,
# the thumbnail operation in the vips program's own process, and the
# vipsthumbnail program), ImageMagick (convert) and Pillow (sheet-pillow.py):
#  - a 20000 x 20000 RGB PNG of some 130 MB (targets: wall time at most 0.90 x
#    `vips thumbnail`'s, peak memory at most 64 MB);
#  - the same picture with a camera's grain, which zlib can hardly compress:
#    some 815 MB (the same targets: memory must not grow with the file);
#  - a 40000 x 40000 grayscale PNG (the same targets);
#  - a valid all-black 30000 x 30000 RGB PNG of a few megabytes;
#  - a 17000 x 11336 progressive JPEG without chroma subsampling.
# Prints medians of wall time, processor time and peak memory, with ratios to
# the floor, and where there are targets, tavistry's ratio to `vips thumbnail`
# and its peak memory beside them. There is no warm-up round: the files are
# read once into the page cache instead. Only the pictures with targets are
# run several times; peak memory varies little between runs.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-big.sh [INPUT...]
#   (RUNS=n to change the count for the pictures with targets, 3;
#    INPUT: huge.png huge-grainy.png huge-gray.png black.png progressive.jpg)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
side_warm_up=0  # read by side_by_side
export sheet_command="$build/src/cli/tavistry-sheet" floor_command="$build/bench/tavistry-bench-floor"
export box=480 margin=20 quality=85 here
export python=/usr/bin/python3  # Debian's, which has Pillow
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

run_tavistry() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" "$picture"
}
run_floor() {
  exec "$floor_command" -q "$quality" -m "$margin" -b "$box" -o "$work/floor.jpg" "$picture"
}
run_vips_thumbnail() {
  exec vips thumbnail "$picture" "$work/vips.jpg[Q=$quality]" "$box" --height "$box" --size down
}
run_vipsthumbnail() {
  exec vipsthumbnail "$picture" -s "${box}x${box}>" -o "$work/vipsthumbnail.jpg[Q=$quality]"
}
run_imagemagick() {
  exec "$convert" -define jpeg:size=$((2 * box))x$((2 * box)) "$picture" \
    -resize "${box}x${box}>" -quality "$quality" -sampling-factor 2x2 "$work/imagemagick.jpg"
}
run_pillow() {
  exec "$python" "$here/sheet-pillow.py" "$box" "$margin" "$quality" "$work/pillow.jpg" "$picture"
}
export -f run_tavistry run_floor run_vips_thumbnail run_vipsthumbnail run_imagemagick run_pillow

# Where a picture has targets: tavistry's wall time against vips thumbnail's
# (at most 0.90 x) and its peak memory (at most 64 MB), from the medians.
print_targets() {
  local wall vips peak
  wall=$(echo "${side_wall_us[tavistry]}" | median)
  vips=$(echo "${side_wall_us[vips_thumbnail]}" | median)
  peak=$(echo "${side_peak_kb[tavistry]}" | median)
  awk -v w="$wall" -v v="$vips" -v p="$peak" 'BEGIN {
    printf "targets: wall %.2f x vips thumbnail (at most 0.90), peak %.1f MB (at most 64)\n",
           w / v, p / 1024 }'
}

names=("$@")
[[ $# -eq 0 ]] && names=(huge.png huge-grainy.png huge-gray.png black.png progressive.jpg)
for name in "${names[@]}"; do
  picture=$(bench_input "$name")
  export picture
  echo
  echo "== $name: $(file -b "$picture" | cut -d, -f1-3), $(($(stat -c %s "$picture") / 1024 / 1024)) MB"
  cat "$picture" >/dev/null
  runs=1
  [[ $name == huge*.png ]] && runs=${RUNS:-3}
  side_by_side "$work" "$runs" floor tavistry floor vips_thumbnail vipsthumbnail imagemagick pillow
  if [[ $name == huge*.png ]]; then
    print_targets
  fi
done
