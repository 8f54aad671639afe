#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the window's confirm button over four 6000 x 4000 camera JPEGs, then
# four 4032 x 3024 grid HEICs (box 480, margin 20, quality 85: the sliders'
# defaults), in one process and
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
# A phone's photographs: libheif cannot decode a reduced size, so each costs
# a whole decode of its grid (target: side by side at most 0.55x).
phone=$(bench_input phone.heic)
echo "== the window's confirm over four 4032 x 3024 grid HEICs"
QT_QPA_PLATFORM=offscreen "$confirm" "${RUNS:-9}" "$phone" "$phone" "$phone" "$phone"
