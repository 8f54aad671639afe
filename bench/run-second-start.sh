#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times a second start of the desktop program, one process per run, on a
# virtual X server: handed over to a running window that is idle, and to one
# that is busy loading a picture (its load stuck on a named pipe, so it stays
# busy for the whole measurement). Target: the start while busy exits 0
# within 200 ms (median), about as fast as while idle.
# Builds the window program into its own Release tree ($TAVISTRY_BENCH_BUILD-ui),
# since scripts/bench builds without it.
# Usage: TAVISTRY_BENCH_BUILD=build-bench bench/run-second-start.sh   (RUNS=n to change the count)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}-ui
source "$here/side-by-side.sh"
runs=${RUNS:-21}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRY_BUILD_TESTS=OFF \
  -DTAVISTRY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tavistry >/dev/null
export program="$build/src/app/tavistry"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual X server on a free display: the platform users run on.
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
until [[ -s "$work/display" ]]; do sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb
export idle_runtime="$work/idle" busy_runtime="$work/busy"
mkdir -m 700 "$idle_runtime" "$busy_runtime"

# The first instances: one idle, one whose window waits on a pipe it reads as
# a picture until the script ends.
QT_LOGGING_RULES=tavistry.instance.info=true XDG_RUNTIME_DIR="$idle_runtime" "$program" \
  2>"$work/idle.log" &
pids+=($!)
mkfifo "$work/slow.png"
QT_LOGGING_RULES=tavistry.instance.info=true XDG_RUNTIME_DIR="$busy_runtime" "$program" \
  "$work/slow.png" 2>"$work/busy.log" &
pids+=($!)
until grep -q listening "$work/idle.log" && grep -q "loading 1 file" "$work/busy.log"; do
  sleep 0.05
done

run_idle() { XDG_RUNTIME_DIR="$idle_runtime" exec "$program"; }
run_busy() { XDG_RUNTIME_DIR="$busy_runtime" exec "$program"; }
export -f run_idle run_busy

echo "== second start, handed over to a running window"
side_by_side "$work" "$runs" idle idle busy
