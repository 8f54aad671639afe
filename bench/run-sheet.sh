#!/usr/bin/env bash
# Times tavistry-sheet against its peers on four 6000 x 4000 photograph-like
# JPEG files (quality 92, 4:2:0) with box 480, margin 20 and quality 85, side
# by side in one run: libvips, ImageMagick, Pillow, and the lower bound that
# libjpeg-turbo's own tools set (djpeg -scale 1/n of each input, cjpeg of the
# sheet). Prints the median wall time and peak memory of each. tavistry_max_size
# is the same run with --max-size at half the size of the plain run's file, so
# that the quality search goes all the way down; its cost is also shown as a
# ratio to the plain run.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-sheet.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
sheet_command="$build/src/cli/tavistry-sheet"
runs=${RUNS:-7}
box=480 margin=20 quality=85
python=/usr/bin/python3  # Debian's, which has Pillow
convert=/usr/bin/convert # ImageMagick's, not a stand-in elsewhere on PATH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Making four 6000 x 4000 photographs in $work ..."
"$python" "$here/make-photos.py" "$work" 4 6000 4000 92
photos=("$work"/photo1.jpg "$work"/photo2.jpg "$work"/photo3.jpg "$work"/photo4.jpg)

# The reduced decode every contender may use: the coarsest 1/n whose result
# still covers the fitted size (480 x 320 for 6000 x 4000: 1/8 gives 750 x 500).
scale=1/8
# The lower bound's encoder needs the sheet as PPM; any tool's sheet will do.
"$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/reference.jpg" "${photos[@]}" 2>/dev/null
djpeg -outfile "$work/sheet.ppm" "$work/reference.jpg"

# Half the plain file's size: below what quality QUALITY gives, so the search
# has to run.
max_size=$(( $(stat -c %s "$work/reference.jpg") / 2 ))

run_tavistry() {
  "$sheet_command" -q "$quality" -m "$margin" -b "$box" -o "$work/tavistry.jpg" "${photos[@]}" 2>/dev/null
}
run_tavistry_max_size() {
  "$sheet_command" -q "$quality" -m "$margin" -b "$box" --max-size "$max_size" --quiet \
    -o "$work/tavistry-max-size.jpg" "${photos[@]}"
}
run_vips() {
  # vips arrayjoin crashes on .v inputs in the packaged version, so the sheet
  # is built by joining one picture at a time below the previous ones.
  local i=0 sheet=""
  for photo in "${photos[@]}"; do
    i=$((i + 1))
    vips thumbnail "$photo" "$work/vips$i.v" "$box" --height "$box" --size down
    if [[ -z "$sheet" ]]; then
      sheet="$work/vips$i.v"
    else
      vips join "$sheet" "$work/vips$i.v" "$work/vips-join$i.v" vertical --shim "$margin" \
        --background "255 255 255" --align centre --expand
      sheet="$work/vips-join$i.v"
    fi
  done
  vips jpegsave "$sheet" "$work/vips.jpg" --Q "$quality"
}
run_imagemagick() {
  "$convert" -define jpeg:size=$((2 * box))x$((2 * box)) "${photos[@]}" \
    -resize "${box}x${box}>" -background white -gravity north -splice 0x"$margin" \
    -gravity center -append -gravity north -chop 0x"$margin" \
    -quality "$quality" -sampling-factor 2x2 "$work/imagemagick.jpg"
}
run_pillow() {
  "$python" "$here/sheet-pillow.py" "$box" "$margin" "$quality" "$work/pillow.jpg" "${photos[@]}"
}
run_lower_bound() {
  local i=0
  for photo in "${photos[@]}"; do
    i=$((i + 1))
    djpeg -scale "$scale" -outfile "$work/lower$i.ppm" "$photo"
  done
  cjpeg -quality "$quality" -baseline -outfile "$work/lower.jpg" "$work/sheet.ppm"
}
export -f run_tavistry run_tavistry_max_size run_vips run_imagemagick run_pillow run_lower_bound
export sheet_command quality margin box max_size work python convert scale here
export photos_list="${photos[*]}"

contenders=(tavistry tavistry_max_size lower_bound vips imagemagick pillow)
declare -A times cpus peaks

# One timed run: wall time (nanosecond clock), processor time (user + system,
# which the other work on a shared machine disturbs less) and the largest
# resident set of any process of the contender (GNU time's %M covers the
# waited-for children).
measure() {
  local contender=$1 start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M %U %S" -o "$work/usage" bash -c "photos=(\$photos_list); run_$contender"
  end=$(date +%s%N)
  read -r peak user system <"$work/usage"
  times[$contender]+="$(( (end - start) / 1000 )) "
  cpus[$contender]+="$(awk -v u="$user" -v s="$system" 'BEGIN {print (u + s) * 1e6}') "
  peaks[$contender]+="$peak "
}

forget() { for contender in "${contenders[@]}"; do times[$contender]=""; cpus[$contender]=""; peaks[$contender]=""; done; }
forget
for contender in "${contenders[@]}"; do measure "$contender"; done  # warm the caches
forget
echo "Timing $runs runs of each, interleaved ..."
for ((run = 0; run < runs; run++)); do
  for contender in "${contenders[@]}"; do measure "$contender"; done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
bound=$(echo "${times[lower_bound]}" | median)
cpu_bound=$(echo "${cpus[lower_bound]}" | median)
printf '\n%-18s %10s %8s %10s %8s %14s\n' "contender" "wall (s)" "x bound" "cpu (s)" "x bound" \
  "peak RSS (MB)"
for contender in "${contenders[@]}"; do
  time_us=$(echo "${times[$contender]}" | median)
  cpu_us=$(echo "${cpus[$contender]}" | median)
  peak_kb=$(echo "${peaks[$contender]}" | median)
  awk -v n="$contender" -v t="$time_us" -v b="$bound" -v c="$cpu_us" -v cb="$cpu_bound" \
    -v p="$peak_kb" 'BEGIN {printf "%-18s %10.3f %8.2f %10.3f %8.2f %14.1f\n",
                            n, t / 1e6, t / b, c / 1e6, c / cb, p / 1024}'
done
echo "(medians of $runs interleaved runs; GNU time reports processor time in 10 ms steps)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "tavistry --max-size $max_size:" \
  "$(ratio "$(echo "${times[tavistry_max_size]}" | median)" "$(echo "${times[tavistry]}" | median)")" \
  "x the plain run's wall time," \
  "$(ratio "$(echo "${cpus[tavistry_max_size]}" | median)" "$(echo "${cpus[tavistry]}" | median)")" \
  "x its processor time; it says:"
"$sheet_command" -q "$quality" -m "$margin" -b "$box" --max-size "$max_size" \
  -o "$work/tavistry-max-size.jpg" "${photos[@]}" 2>&1 | sed 's/^/  /'
sheet_bytes=$(( $(stat -c %s "$work/sheet.ppm") ))
echo
echo "Sheet: $(head -c 20 "$work/sheet.ppm" | sed -n 2p) pixels; memory target for tavistry:" \
  "sheet + one 750 x 500 reduced decode + 25 MB = $(( (sheet_bytes + 750 * 500 * 3) / 1024 / 1024 + 25 )) MB"
