#!/usr/bin/env bash
# Median cold start of the shell (measurement runs) against a bare WebKitGTK window, alternating runs: first with
# no saved record, then with a full one (10,000 items and 50,000 events, seeded through the program's own store
# commands before timing). Beside each figure, the median of each boot phase the shell prints.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-11}
# Another build of the program to time, e.g. one of an earlier commit beside this one.
program=${PROGRAM:-build/orvanet}
items=${ITEMS:-10000}
events=${EVENTS:-50000}
phases=$(mktemp)
trap 'rm -f "$phases"' EXIT
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# The phase lines go to a file tagged with the kind of run; the figure is the one line on standard output.
shell_ms() { ORVANET_PERF=1 "$program" 2> >(sed -n "s/^boot \(.*\): \([0-9]*\) ms$/$1|\1|\2/p" >>"$phases") | sed -n 's/^cold_start_ms=//p'; }
bare_ms() { build/bench/bare_webview 2>/dev/null | sed -n 's/^cold_start_ms=//p'; }
phase_medians() {
  local names
  names=$(awk -F'|' -v k="$1" '$1 == k && !seen[$2]++ {print $2}' "$phases")
  local out=() name
  while IFS= read -r name; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2207
    local ms=($(awk -F'|' -v k="$1" -v n="$name" '$1 == k && $2 == n {print $3}' "$phases"))
    out+=("$name $(median "${ms[@]}")")
  done <<<"$names"
  local IFS=,
  echo "${out[*]}"
}

empty=() full=() bare=()
for i in $(seq 1 "$runs"); do
  empty+=("$(shell_ms empty)") bare+=("$(bare_ms)")
done
npx tsx bench/cold-start-seed.ts seed "$items" "$events"
for i in $(seq 1 "$runs"); do
  full+=("$(shell_ms full)") bare+=("$(bare_ms)")
done
npx tsx bench/cold-start-seed.ts clear >/dev/null
sleep 0.2  # the last phase lines are written by the substituted process

me=$(median "${empty[@]}")
mf=$(median "${full[@]}")
mb=$(median "${bare[@]}")
echo "cold start over $runs alternating runs each (median ms): bare WebKitGTK window $mb;" \
  "shell with no record $me (ratio $(ratio "$me" "$mb")); shell with $items items and $events events $mf (ratio $(ratio "$mf" "$mb"))"
echo "boot phases, median ms from the shell's start: no record: $(phase_medians empty)"
echo "boot phases, median ms from the shell's start: full record: $(phase_medians full)"
