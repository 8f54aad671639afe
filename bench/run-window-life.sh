#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The window's life while phone photographs load, as a user meets it on a
# virtual X server with a window manager (openbox): four 4032 x 3024 HEICs (a
# grid of 512 x 512 HEVC tiles each) given on the command line. A probe
# (WindowProbe.cpp) pings the window every 20 ms (_NET_WM_PING, as window
# managers do) and reads its pixels back half a second after it maps.
# Side by side, interleaved run by run:
#  - tavistry: the four pictures load side by side, one per core;
#  - one-by-one: the same program with TAVISTRY_THREADS=1, one after another;
#  - baseline: the program of git revision BASELINE (default main), when set.
# Reported per way (medians): whether the window was drawn 0.5 s after it
# mapped, the longest wait for a ping's answer while the pictures load (the
# target: every answer within 150 ms), the time from the start until all four
# slots are filled (target: side by side at most 0.55 times one after another;
# the baseline's is the first ping it answers, after its last load), and the
# time from a close request during the loads to the process's end (target:
# within 500 ms). Then Clear clicked on a slot while its HEIC loads: the time
# until the slot is empty (target: within 100 ms).
# The confirm over the four HEICs is timed by run-confirm.sh, a one-HEIC
# sheet against libheif's own decode by run-heic.sh.
# Usage: TAVISTRY_BENCH_BUILD=build-bench [BASELINE=main] bench/run-window-life.sh
#   (RUNS=n to change the count, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bench_build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
runs=${RUNS:-5}

build_program() {  # SOURCE TREE: the window program, Release
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRY_BUILD_TESTS=OFF \
    -DTAVISTRY_BUILD_BENCH=OFF >/dev/null
  cmake --build "$2" --parallel "$(nproc)" --target tavistry >/dev/null
}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The input, made by the benchmark tree's HEIC maker.
cmake -S "$root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRY_BUILD_TESTS=OFF \
  -DTAVISTRY_BUILD_UI=OFF >/dev/null
cmake --build "$bench_build" --parallel "$(nproc)" --target tavistry-bench-heic >/dev/null
source "$here/inputs.sh"
phone=$(bench_input phone.heic)
heics=()
for n in 1 2 3 4; do
  cp "$phone" "$work/phone$n.heic"
  heics+=("$work/phone$n.heic")
done

declare -A program
ways=(tavistry one-by-one)
build_program "$root" "$bench_build-ui"
program[tavistry]="$bench_build-ui/src/app/tavistry"
program[one-by-one]="$bench_build-ui/src/app/tavistry"
if [[ -n ${BASELINE:-} ]]; then
  mkdir "$work/baseline-source"
  git -C "$root" archive "$BASELINE" | tar -x -C "$work/baseline-source"
  build_program "$work/baseline-source" "$bench_build-ui-baseline"
  program[baseline]="$bench_build-ui-baseline/src/app/tavistry"
  ways+=(baseline)
fi
c++ -std=c++20 -O2 -o "$work/window-probe" "$here/WindowProbe.cpp" -lX11

# A virtual X server on a free display, with a window manager.
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
until [[ -s "$work/display" ]]; do sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }
# Seconds (process time, from the log) at which the last slot's load ended.
last_slot_seconds() { awk '/slot [0-9] (loaded|left empty)/ {t = $1} END {print t * 1000}' "$1"; }

# One start with the four HEICs: WAY RUN [CLOSE_AFTER_MS]. Leaves the probe's
# line in $work/WAY.RUN.probe and the program's log in $work/WAY.RUN.log.
start_with_heics() {
  local way=$1 run=$2 close=${3:-} runtime="$work/runtime.$1.$2" pid probe_pid
  mkdir -m 700 "$runtime"
  rm -f "$work/stop"
  local threads=""
  [[ $way == one-by-one ]] && threads=1
  XDG_RUNTIME_DIR="$runtime" TAVISTRY_THREADS=$threads QT_LOGGING_RULES=tavistry.slots.info=true \
    QT_MESSAGE_PATTERN='%{time process} %{message}' \
    "${program[$way]}" "${heics[@]}" 2>"$work/$way.$run.log" &
  pid=$!
  "$work/window-probe" "$pid" "$work/stop" $close >"$work/$way.$run.probe" &
  probe_pid=$!
  if [[ -n $close ]]; then
    wait "$probe_pid" || true
    wait "$pid" || true
    return
  fi
  # Until the loads have ended: the log's four slots, or (for a program
  # that logs none) a process that has gone quiet.
  if [[ $way == baseline ]]; then
    local last=-1 now
    while now=$(awk '{print $14 + $15}' "/proc/$pid/stat") && [[ $now != "$last" ]]; do
      last=$now
      sleep 0.5
    done
  else
    until [[ $(grep -cE 'slot [0-9] (loaded|left empty)' "$work/$way.$run.log") -ge 4 ]]; do
      sleep 0.02
    done
  fi
  touch "$work/stop"
  wait "$probe_pid" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo "== four 4032 x 3024 grid HEICs given on the command line ($runs runs, interleaved)"
for ((run = 1; run <= runs; run++)); do
  for way in "${ways[@]}"; do
    start_with_heics "$way" "$run"
    start_with_heics "$way" "quit$run" 300
  done
done
printf '%-12s %10s %16s %16s %14s\n' way drawn@0.5s longest-ping-ms all-filled-ms quit-ms
for way in "${ways[@]}"; do
  drawn=$(for ((r = 1; r <= runs; r++)); do awk '{print $6}' "$work/$way.$r.probe"; done | median)
  ping=$(for ((r = 1; r <= runs; r++)); do awk '{print $3}' "$work/$way.$r.probe"; done | median)
  if [[ $way == baseline ]]; then
    filled=$(for ((r = 1; r <= runs; r++)); do awk '{print $2}' "$work/$way.$r.probe"; done | median)
  else
    filled=$(for ((r = 1; r <= runs; r++)); do last_slot_seconds "$work/$way.$r.log"; done | median)
  fi
  quit=$(for ((r = 1; r <= runs; r++)); do awk '{print $7}' "$work/$way.quit$r.probe"; done | median)
  printf '%-12s %10s %16s %16s %14s\n' "$way" "$drawn" "$ping" "$filled" "$quit"
done

echo "== Clear clicked on slot 1 while its HEIC loads ($runs runs)"
clear_ms=()
for ((run = 1; run <= runs; run++)); do
  runtime="$work/runtime.clear.$run"
  mkdir -m 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" QT_LOGGING_RULES=tavistry.slots.info=true \
    QT_MESSAGE_PATTERN='%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}' \
    "${program[tavistry]}" "${heics[0]}" 2>"$work/clear.$run.log" &
  pid=$!
  until window=$(xdotool search --onlyvisible --name "^Tavistry" 2>/dev/null | head -n1) && [[ -n $window ]]; do
    sleep 0.02
  done
  sleep 0.3  # well inside the load, which takes about a second of two cores
  # ClearBtn1's middle, in the window's own coordinates.
  xdotool mousemove --window "$window" 189 60
  clicked=$(date +%s.%N)
  xdotool click 1
  until grep -q 'slot 1 cleared' "$work/clear.$run.log"; do sleep 0.01; done
  cleared=$(grep 'slot 1 cleared' "$work/clear.$run.log" | awk '{print $1}')
  clear_ms+=("$(python3 -c "import datetime, sys; c = datetime.datetime.fromisoformat(sys.argv[2]).timestamp(); print(round((c - float(sys.argv[1])) * 1000))" "$clicked" "$cleared")")
  if grep -q 'slot 1 loaded' "$work/clear.$run.log"; then echo "run $run: the load landed after Clear"; fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
echo "clear-ms (median of ${#clear_ms[@]}): $(printf '%s\n' "${clear_ms[@]}" | median)  runs: ${clear_ms[*]}"
