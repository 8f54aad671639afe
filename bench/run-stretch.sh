#!/usr/bin/env bash
# Times StretchBitmap (area-average reduction) against Pillow's resize with
# Image.BOX on the same 6000 x 4000 photograph-like picture, to 600 x 400 and
# 480 x 320, one thread each, side by side in one run. Prints the median time,
# megapixels of input per second and the ratio of throughputs (target: >= 2).
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-stretch.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
bench="$build/bench/stretch_bench"
runs=${RUNS:-15}
python=/usr/bin/python3  # Debian's, which has Pillow
sizes=(600 400 480 320)
megapixels=24  # 6000 x 4000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Making a 6000 x 4000 photograph-like picture in $work ..."
"$python" "$here/stretch-pillow.py" make "$work/photo.ppm"
export TAVISTRY_STRETCH_PICTURE="$work/photo.ppm"

# Alternate the two sides a few times so that both see the same machine load.
rounds=3
for ((round = 0; round < rounds; round++)); do
  "$bench" --benchmark_filter='BM_StretchBitmap/(600/400|480/320)/' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$work/ours$round.json"
  OMP_NUM_THREADS=1 "$python" "$here/stretch-pillow.py" time "$work/photo.ppm" "$runs" \
    "${sizes[@]}" >"$work/pillow$round.txt"
done

"$python" - "$work" "$rounds" "$megapixels" <<'PY'
import json, statistics, sys
work, rounds, megapixels = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
ours = {"600x400": [], "480x320": []}
pillow = {"600x400": [], "480x320": []}
for r in range(rounds):
    for b in json.load(open(f"{work}/ours{r}.json"))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            size = "600x400" if "/600/400/" in b["name"] else "480x320"
            ours[size].append(b["real_time"])  # milliseconds
    for size, line in zip(["600x400", "480x320"], open(f"{work}/pillow{r}.txt")):
        pillow[size].append(float(line))
print(f"\n{'6000x4000 ->':<14}{'ours (ms)':>11}{'MP/s':>9}{'Pillow (ms)':>13}{'MP/s':>9}{'ratio':>8}")
for size in ours:
    t_ours, t_pillow = statistics.median(ours[size]), statistics.median(pillow[size])
    print(f"{size:<14}{t_ours:>11.2f}{megapixels / t_ours * 1e3:>9.0f}"
          f"{t_pillow:>13.2f}{megapixels / t_pillow * 1e3:>9.0f}{t_pillow / t_ours:>8.2f}")
PY
