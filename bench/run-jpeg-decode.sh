#!/usr/bin/env bash
# Times the slot thumbnail path of a 6000 x 4000 photograph-like JPEG (load,
# ChooseJpegScale to 117 x 117, copy: a 1/8 decode) against the lower bound
# libjpeg-turbo's own tool sets for the same decode, djpeg -scale 1/8, side by
# side in one run, one process per run for each. Prints medians and the ratio
# (target: at most 1.1).
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-jpeg-decode.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
driver="$build/bench/tavistry-jpeg-thumbnail"
runs=${RUNS:-31}
python=/usr/bin/python3  # Debian's, which has Pillow

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Making a 6000 x 4000 photograph (quality 92, 4:2:0) in $work ..."
"$python" "$here/make-photos.py" "$work" 1 6000 4000 92
photo="$work/photo1.jpg"
echo "File: $(stat -c %s "$photo") bytes; tavistry decodes it to $("$driver" "$photo")"

run_tavistry() { "$driver" "$photo" >/dev/null; }
run_djpeg() { djpeg -scale 1/8 -outfile /dev/null "$photo"; }

declare -A times
contenders=(tavistry djpeg)
measure() {
  local start end
  start=$(date +%s%N)
  "run_$1"
  end=$(date +%s%N)
  times[$1]+="$(( (end - start) / 1000 )) "
}

for contender in "${contenders[@]}"; do measure "$contender"; done  # warm the caches
for contender in "${contenders[@]}"; do times[$contender]=""; done
echo "Timing $runs runs of each, interleaved ..."
for ((run = 0; run < runs; run++)); do
  for contender in "${contenders[@]}"; do measure "$contender"; done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
bound=$(echo "${times[djpeg]}" | median)
printf '\n%-30s %12s %10s\n' "contender" "median (ms)" "x djpeg"
for contender in "${contenders[@]}"; do
  time_us=$(echo "${times[$contender]}" | median)
  label=$contender
  [[ $contender == djpeg ]] && label="djpeg -scale 1/8"
  [[ $contender == tavistry ]] && label="tavistry thumbnail (1/8)"
  awk -v n="$label" -v t="$time_us" -v b="$bound" \
    'BEGIN {printf "%-30s %12.2f %10.3f\n", n, t / 1e3, t / b}'
done

# On a shared, loaded machine wall time includes waiting for a core; the CPU
# time that perf counts (mean of the runs) is the steadier figure.
if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
  cpu_ms() { perf stat -r "$runs" -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {print $1}'; }
  ours=$(cpu_ms "$driver" "$photo")
  theirs=$(cpu_ms djpeg -scale 1/8 -outfile /dev/null "$photo")
  printf '\n%-30s %12s %10s\n' "contender" "CPU (ms)" "x djpeg"
  awk -v t="$ours" -v b="$theirs" 'BEGIN {printf "%-30s %12.2f %10.3f\n", "tavistry thumbnail (1/8)", t, t / b}'
  awk -v b="$theirs" 'BEGIN {printf "%-30s %12.2f %10.3f\n", "djpeg -scale 1/8", b, 1}'
fi
