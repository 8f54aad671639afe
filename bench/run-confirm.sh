#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the window's confirm button over four 6000 x 4000 camera JPEGs (box
# 480, margin 20, quality 85: the sliders' defaults), in one process and
# offscreen: the slots decoded one after another (TAVISTRY_THREADS=1) against
# side by side, presses interleaved (tavistry-bench-confirm). Target: the
# threaded confirm's wall time at most 0.60x the sequential one's.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-confirm.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
source "$here/inputs.sh"
confirm="$build/bench/tavistry-bench-confirm"
if [[ ! -x $confirm ]]; then
  echo "run-confirm.sh: $confirm is missing (the bench tree needs TAVISTRY_BUILD_UI=ON)" >&2
  exit 1
fi
echo "== the window's confirm over four 6000 x 4000 JPEG photographs"
QT_QPA_PLATFORM=offscreen "$confirm" "${RUNS:-9}" "$(bench_input photo1.jpg)" \
  "$(bench_input photo2.jpg)" "$(bench_input photo3.jpg)" "$(bench_input photo4.jpg)"
