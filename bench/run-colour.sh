#!/usr/bin/env bash
# Times the colour conversion to sRGB: planning a Display P3 conversion, and
# applying it to a fitted 480 x 320 picture and to a 6000 x 4000 one, and a
# gray picture's level table. Prints the median of each.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-colour.sh   (RUNS=n to change the count)
set -euo pipefail
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
"$build/bench/colour_bench" --benchmark_repetitions="${RUNS:-15}" \
  --benchmark_report_aggregates_only=true --benchmark_filter='.' 2>&1 | grep -E "median|^Benchmark|^-"
