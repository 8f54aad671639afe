# shellcheck shell=bash
# Timing contenders side by side, sourced by the run-*.sh scripts. A contender
# NAME is a shell function run_NAME (exported with the variables it uses, for
# it runs in a fresh bash). Runs are interleaved so that every contender sees
# the same machine load, after one warm-up round that fills the page cache
# (side_warm_up=0 skips it, for contenders too slow to run an extra time).
# Each run records the wall time, the processor time (user + system, which
# other work on a shared machine disturbs less: perf's task clock where perf
# may count, else GNU time's figure in 10 ms steps) and the largest resident
# set of any of its processes.
# Usage: source bench/side-by-side.sh
#        side_by_side WORK RUNS BASELINE NAME...   measures, then prints a table
#                                                  of medians and ratios to BASELINE

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

declare -A side_wall_us side_cpu_us side_peak_kb side_failure

side_perf=()
if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
  side_perf=(perf stat "-x," -e task-clock)
fi

side_measure_once() {
  local work=$1 name=$2 start end status user system peak cpu
  local perf=()
  [[ ${#side_perf[@]} -gt 0 ]] && perf=("${side_perf[@]}" -o "$work/perf")
  start=$(date +%s%N)
  "${perf[@]}" /usr/bin/time -f "%x %U %S %M" -o "$work/usage" bash -c "run_$name" >/dev/null \
    2>"$work/messages" || true
  end=$(date +%s%N)
  read -r status user system peak < <(tail -1 "$work/usage")
  if [[ $status != 0 ]]; then
    side_failure[$name]="exit $status: $(grep -v '^Command exited' "$work/messages" | head -1)"
  fi
  if [[ ${#perf[@]} -gt 0 ]]; then  # task-clock in milliseconds
    cpu=$(awk -F, '/task-clock/ {print $1 * 1e3}' "$work/perf")
  else
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN {print (u + s) * 1e6}')
  fi
  side_wall_us[$name]+="$(((end - start) / 1000)) "
  side_cpu_us[$name]+="$cpu "
  side_peak_kb[$name]+="$peak "
}

side_by_side() {
  local work=$1 runs=$2 baseline=$3 run name
  shift 3
  local names=("$@")
  for name in "${names[@]}"; do side_failure[$name]=""; done
  if [[ ${side_warm_up:-1} != 0 ]]; then
    for name in "${names[@]}"; do side_measure_once "$work" "$name"; done
  fi
  for name in "${names[@]}"; do
    side_wall_us[$name]="" side_cpu_us[$name]="" side_peak_kb[$name]=""
  done
  echo "Timing $runs runs of each, interleaved ..."
  for ((run = 0; run < runs; run++)); do
    for name in "${names[@]}"; do side_measure_once "$work" "$name"; done
  done

  local wall_base cpu_base wall cpu peak
  wall_base=$(echo "${side_wall_us[$baseline]}" | median)
  cpu_base=$(echo "${side_cpu_us[$baseline]}" | median)
  printf '\n%-22s %9s %8s %9s %8s %10s\n' contender "wall (s)" "x $baseline" "cpu (s)" \
    "x $baseline" "peak (MB)"
  for name in "${names[@]}"; do
    wall=$(echo "${side_wall_us[$name]}" | median)
    cpu=$(echo "${side_cpu_us[$name]}" | median)
    peak=$(echo "${side_peak_kb[$name]}" | median)
    awk -v n="$name" -v w="$wall" -v wb="$wall_base" -v c="$cpu" -v cb="$cpu_base" -v p="$peak" \
      'BEGIN {printf "%-22s %9.3f %8.2f %9.3f %8.2f %10.1f", n, w / 1e6, w / wb, c / 1e6,
              (cb > 0 ? c / cb : 0), p / 1024}'
    [[ -n ${side_failure[$name]:-} ]] && printf '   FAILED (%s)' "${side_failure[$name]}"
    echo
  done
  echo "(medians of $runs interleaved runs)"
}
