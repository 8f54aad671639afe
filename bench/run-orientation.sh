#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the cost of turning a phone's portrait photograph upright: a 4032 x
# 3024 JPEG (quality 92, 4:2:0) whose EXIF data says to turn it a quarter
# clockwise, made into a one-picture sheet in a 480 box (so 360 x 480, written
# at quality 85), side by side with:
#  - the same file untagged, and the tagged one with --no-rotate: what turning
#    adds (the decode at the chosen scale held whole, turned, then reduced);
#  - the peers a user would pick, which turn it too: libvips (vipsthumbnail,
#    which applies the orientation by default) and ImageMagick (convert
#    -auto-orient).
# Prints medians of wall time, processor time and peak memory, with ratios to
# the untagged run.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-orientation.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
source "$here/side-by-side.sh"
runs=${RUNS:-21}
export sheet_command="$build/src/cli/tavistry-sheet"
export convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH
export box=480 quality=85

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work

untagged=$(bench_input phone.jpg)
tagged="$work/phone-6.jpg"
# The photograph with an APP1 "Exif" segment right after its start marker:
# IFD 0 holding one entry, the orientation tag (0x0112, one SHORT) of 6.
/usr/bin/python3 - "$untagged" "$tagged" <<'PYTHON'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", 1)
tiff += struct.pack("<HHIHH", 0x0112, 3, 1, 6, 0) + struct.pack("<I", 0)
payload = b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2)
                              + payload + jpeg[2:])
PYTHON
export untagged tagged

run_tavistry_untagged() {
  exec "$sheet_command" -q "$quality" -b "$box" --quiet -o "$work/untagged.jpg" "$untagged"
}
run_tavistry_tagged() {
  exec "$sheet_command" -q "$quality" -b "$box" --quiet -o "$work/tagged.jpg" "$tagged"
}
run_tavistry_no_rotate() {
  exec "$sheet_command" -q "$quality" -b "$box" --quiet --no-rotate -o "$work/no-rotate.jpg" \
    "$tagged"
}
run_vips() { exec vipsthumbnail -s "${box}x${box}>" -o "$work/vips.jpg[Q=$quality]" "$tagged"; }
run_imagemagick() {
  exec "$convert" -define jpeg:size=$((2 * box))x$((2 * box)) "$tagged" -auto-orient \
    -resize "${box}x${box}>" -quality "$quality" -sampling-factor 2x2 "$work/imagemagick.jpg"
}
export -f run_tavistry_untagged run_tavistry_tagged run_tavistry_no_rotate run_vips run_imagemagick

echo "== 4032 x 3024 JPEG tagged to be turned a quarter clockwise, box $box"
"$sheet_command" -q "$quality" -b "$box" -o "$work/tagged.jpg" "$tagged" 2>&1 | sed 's/^/  /'
side_by_side "$work" "$runs" tavistry_untagged tavistry_untagged tavistry_tagged \
  tavistry_no_rotate vips imagemagick
for name in tagged vips imagemagick; do
  echo "$name: $(identify -format '%w x %h' "$work/$name.jpg" 2>/dev/null || echo '?')"
done
