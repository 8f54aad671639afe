#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR disable=SC2086 # $pictures, paths without spaces, is split on purpose
# Times tavistry-sheet on two sheets (box 480, margin 20, quality 85) side by
# side with its yardsticks, in one run:
#  - floor: tavistry-bench-floor, the work any program must do in one process
#    (each picture decoded once, only as far as its fitted size needs, and a
#    white sheet of the same size encoded and written as tavistry writes it);
#  - tavistry_threads1: tavistry-sheet --threads 1, the pictures decoded one
#    after another (tavistry decodes them side by side, one per core);
#  - the peers a user would pick: libvips in process (sheet-vips.py, with its
#    own threads) and as commands (vips_thumbnail: vipsthumbnail of the
#    pictures, then vips join), ImageMagick (convert) and Pillow
#    (sheet-pillow.py);
#  - for the all-JPEG sheet, libjpeg-turbo's own tools (djpeg -scale 1/8 of
#    each input, cjpeg of the sheet).
# Sheets: four 6000 x 4000 photographs (JPEG, quality 92, 4:2:0); a mixed one
# of a 4000 x 6000 JPEG, a 6000 x 4000 RGB PNG, a 6000 x 4000 grayscale JPEG
# and a 4000 x 2500 16-bit RGB PNG. Prints medians of wall time, processor
# time and peak memory, with ratios to the floor. tavistry_max_size is the
# all-JPEG sheet with --max-size at half the size of the plain run's file, so
# that the quality search goes all the way down; its cost is also shown as a
# ratio to the plain run. Targets, as ratios to the floor: four JPEGs, wall at
# most 0.60 and processor time at most 1.05; the mixed sheet, wall at most
# 0.65 and processor time at most 1.05. The machine's load is printed before
# each sheet: on a busy machine the wall times say little.
# TAVISTRY_BENCH_SHEETS=jpeg or mixed runs one sheet only.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-sheet.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
runs=${RUNS:-7}
export sheet_command="$build/src/cli/tavistry-sheet" floor_command="$build/bench/tavistry-bench-floor"
export box=480 margin=20 quality=85 here
export python=/usr/bin/python3  # Debian's, which has Pillow
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

run_tavistry() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" $pictures
}
run_tavistry_threads1() {
  exec "$sheet_command" --threads 1 -q "$quality" -m "$margin" -b "$box" \
    -o "$work/tavistry-threads1.jpg" $pictures
}
run_tavistry_max_size() {
  exec "$sheet_command" -q "$quality" -m "$margin" -b "$box" --max-size "$max_size" --quiet \
    -o "$work/tavistry-max-size.jpg" $pictures
}
run_floor() {
  exec "$floor_command" -q "$quality" -m "$margin" -b "$box" -o "$work/floor.jpg" $pictures
}
run_vips() {
  exec "$python" "$here/sheet-vips.py" "$box" "$margin" "$quality" "$work/vips.jpg" $pictures
}
run_vips_thumbnail() {
  # One vipsthumbnail for all pictures, then the sheet joined one picture at a
  # time below the previous ones (vips arrayjoin gives every cell the same size,
  # and crashes on .v inputs in the packaged version); the last join writes the
  # JPEG. Each vips process costs about 0.1 s of start-up.
  vipsthumbnail -s "${box}x${box}>" -o "$work/vips-%s.v" $pictures
  local thumbnails=() picture sheet next i
  for picture in $pictures; do
    picture=${picture##*/}
    thumbnails+=("$work/vips-${picture%.*}.v")
  done
  sheet=${thumbnails[0]}
  for ((i = 1; i < ${#thumbnails[@]}; i++)); do
    next="$work/vips-join$i.v"
    ((i == ${#thumbnails[@]} - 1)) && next="$work/vips-thumbnail.jpg[Q=$quality]"
    vips join "$sheet" "${thumbnails[i]}" "$next" vertical --shim "$margin" \
      --background "255 255 255" --align centre --expand
    sheet=$next
  done
}
run_imagemagick() {
  exec "$convert" -define jpeg:size=$((2 * box))x$((2 * box)) $pictures \
    -resize "${box}x${box}>" -background white -gravity north -splice 0x"$margin" \
    -gravity center -append -gravity north -chop 0x"$margin" \
    -quality "$quality" -sampling-factor 2x2 "$work/imagemagick.jpg"
}
run_pillow() {
  exec "$python" "$here/sheet-pillow.py" "$box" "$margin" "$quality" "$work/pillow.jpg" $pictures
}
run_djpeg_cjpeg() {
  local i=0 picture
  for picture in $pictures; do
    i=$((i + 1))
    djpeg -scale 1/8 -outfile "$work/djpeg$i.ppm" "$picture"
  done
  exec cjpeg -quality "$quality" -baseline -outfile "$work/cjpeg.jpg" "$work/sheet.ppm"
}
export -f run_tavistry run_tavistry_threads1 run_tavistry_max_size run_floor run_vips \
  run_vips_thumbnail run_imagemagick run_pillow run_djpeg_cjpeg

ratio() {
  awk -v a="$(echo "$1" | median)" -v b="$(echo "$2" | median)" 'BEGIN {printf "%.2f", a / b}'
}
# The threaded run against the floor, beside its targets.
report_targets() {
  local wall_target=$1 cpu_target=$2
  echo "tavistry: $(ratio "${side_wall_us[tavistry]}" "${side_wall_us[floor]}")x the floor's" \
    "wall time (target at most $wall_target), $(ratio "${side_cpu_us[tavistry]}" \
      "${side_cpu_us[floor]}")x its processor time (target at most $cpu_target);" \
    "--threads 1: $(ratio "${side_wall_us[tavistry_threads1]}" "${side_wall_us[floor]}")x," \
    "$(ratio "${side_cpu_us[tavistry_threads1]}" "${side_cpu_us[floor]}")x"
}
sheets=${TAVISTRY_BENCH_SHEETS:-jpeg mixed}

if [[ $sheets == *jpeg* ]]; then
echo "== four 6000 x 4000 JPEG photographs ($(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg))"
pictures="$(bench_input photo1.jpg) $(bench_input photo2.jpg) $(bench_input photo3.jpg) $(bench_input photo4.jpg)"
export pictures
# cjpeg needs the sheet as PPM; any tool's sheet will do.
bash -c run_tavistry 2>/dev/null
djpeg -outfile "$work/sheet.ppm" "$work/tavistry.jpg"
# Half the plain file's size: below what quality QUALITY gives, so the search
# has to run.
max_size=$(($(stat -c %s "$work/tavistry.jpg") / 2))
export max_size
side_by_side "$work" "$runs" floor tavistry tavistry_threads1 tavistry_max_size floor djpeg_cjpeg \
  vips vips_thumbnail imagemagick pillow
report_targets 0.60 1.05
echo "tavistry --max-size $max_size:" \
  "$(ratio "${side_wall_us[tavistry_max_size]}" "${side_wall_us[tavistry]}")" \
  "x the plain run's wall time," \
  "$(ratio "${side_cpu_us[tavistry_max_size]}" "${side_cpu_us[tavistry]}")" \
  "x its processor time; it says:"
"$sheet_command" -q "$quality" -m "$margin" -b "$box" --max-size "$max_size" \
  -o "$work/tavistry-max-size.jpg" $pictures 2>&1 | sed 's/^/  /'
echo
fi

if [[ $sheets == *mixed* ]]; then
echo "== mixed: 4000 x 6000 JPEG, 6000 x 4000 RGB PNG, 6000 x 4000 gray JPEG, 4000 x 2500 16-bit PNG" \
  "($(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg))"
pictures="$(bench_input portrait.jpg) $(bench_input photo.png) $(bench_input gray.jpg) $(bench_input photo16.png)"
export pictures
side_by_side "$work" "$runs" floor tavistry tavistry_threads1 floor vips vips_thumbnail imagemagick \
  pillow
report_targets 0.65 1.05
fi
