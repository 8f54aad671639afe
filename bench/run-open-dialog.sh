#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Times the open dialog of the desktop program as a user meets it on a
# virtual X server with a window manager: a 20000 x 20000 PNG is chosen for
# slot 1 through the dialog, then each run clicks slot 2's Open button and
# measures until the dialog is on the screen (its window mapped). Target: the
# dialog shows within 100 ms of the click (median), whatever was chosen before.
# Each run starts on a quiet program: whatever the last opening set off has
# ended. With BASELINE=REV, the program of that git revision is built too and
# timed in the same runs, interleaved, on a display of its own.
# Builds the window program into its own Release tree ($TAVISTRY_BENCH_BUILD-ui,
# shared with run-second-start.sh), since scripts/bench builds without it.
# Usage: TAVISTRY_BENCH_BUILD=build-bench [BASELINE=main] bench/run-open-dialog.sh
#   (RUNS=n to change the count, 7)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bench_build=${TAVISTRY_BENCH_BUILD:?set TAVISTRY_BENCH_BUILD to a Release build tree}
runs=${RUNS:-7}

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

# The input, made by the benchmark tree's picture maker.
cmake -S "$root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRY_BUILD_TESTS=OFF \
  -DTAVISTRY_BUILD_UI=OFF >/dev/null
cmake --build "$bench_build" --parallel "$(nproc)" --target tavistry-bench-picture >/dev/null
source "$here/inputs.sh"
picture=$(bench_input huge.png)

declare -A program
names=(tavistry)
build_program "$root" "$bench_build-ui"
program[tavistry]="$bench_build-ui/src/app/tavistry"
if [[ -n ${BASELINE:-} ]]; then
  mkdir "$work/baseline-source"
  git -C "$root" archive "$BASELINE" | tar -x -C "$work/baseline-source"
  build_program "$work/baseline-source" "$bench_build-ui-baseline"
  program[baseline]="$bench_build-ui-baseline/src/app/tavistry"
  names=(baseline tavistry)
fi
c++ -std=c++20 -O2 -o "$work/time-to-window" "$here/TimeToWindow.cpp" -lX11

# Processor time (user + system, in clock ticks) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Waits until the process has used no processor time for a while: its work,
# and any decode it left running, has ended.
wait_until_quiet() {
  local last=-1 now
  while now=$(cpu_ticks "$1") && [[ $now != "$last" ]]; do
    last=$now
    sleep 0.5
  done
}
# Waits until no window of the given title shows.
wait_until_gone() {
  while xdotool search --onlyvisible --name "$1" >/dev/null; do sleep 0.05; done
}

# Slot 1's and slot 2's Open buttons, in the window's client coordinates.
open1=(189 28)
open2=(429 28)
# Under a locale that names no language the windows speak Japanese, and the
# dialog is titled "開く".
dialog_title=開く

declare -A display window pid
start_contender() {  # NAME: a display, a window manager and the program
  local name=$1
  exec 3>"$work/$name.display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  pids+=($!)
  exec 3>&-
  until [[ -s "$work/$name.display" ]]; do sleep 0.05; done
  display[$name]=:$(head -n1 "$work/$name.display")
  export DISPLAY=${display[$name]}
  openbox >/dev/null 2>&1 &
  pids+=($!)
  mkdir -m 700 "$work/$name.runtime"
  LC_ALL=C.UTF-8 LANGUAGE='' XDG_RUNTIME_DIR="$work/$name.runtime" QT_QPA_PLATFORM=xcb \
    "${program[$name]}" >/dev/null 2>&1 &
  pid[$name]=$!
  pids+=($!)
  window[$name]=$(xdotool search --sync --onlyvisible --name '^Tavistry' | head -n1)
  # The big picture into slot 1, through the dialog.
  xdotool mousemove --window "${window[$name]}" "${open1[@]}" click 1
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name "^$dialog_title\$" | head -n1)
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type --delay 5 "$picture"
  xdotool key Return
  wait_until_gone "^$dialog_title\$"
  wait_until_quiet "${pid[$name]}"
}

declare -A times
measure_once() {  # NAME
  local name=$1 shown
  export DISPLAY=${display[$name]}
  wait_until_quiet "${pid[$name]}"
  xdotool mousemove --window "${window[$name]}" "${open2[@]}"
  shown=$("$work/time-to-window" "$dialog_title" xdotool click 1)
  times[$name]+="$shown "
  xdotool key Escape
  wait_until_gone "^$dialog_title\$"
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for name in "${names[@]}"; do
  echo "Starting $name and choosing $(basename "$picture") ..."
  start_contender "$name"
done
echo "Timing $runs openings of each, interleaved ..."
for ((run = 0; run < runs; run++)); do
  for name in "${names[@]}"; do measure_once "$name"; done
done

printf '\n%-10s %14s %s\n' contender "median (ms)" "each run (ms)"
for name in "${names[@]}"; do
  printf '%-10s %14s %s\n' "$name" "$(echo "${times[$name]}" | median)" "${times[$name]}"
done
echo "(click on Open to the dialog's window mapped; target: tavistry within 100 ms)"
