#!/usr/bin/env bash
# Median cold start of the shell (measurement runs) against a bare WebKitGTK window, alternating runs: first with
# no saved record, then with a full one (10,000 items and 50,000 events, seeded through the program's own store
# commands before timing).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-11}
items=${ITEMS:-10000}
events=${EVENTS:-50000}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
shell_ms() { ORVANET_PERF=1 build/orvanet 2>/dev/null | sed -n 's/^cold_start_ms=//p'; }
bare_ms() { build/bench/bare_webview 2>/dev/null | sed -n 's/^cold_start_ms=//p'; }

empty=() full=() bare=()
for i in $(seq 1 "$runs"); do
  empty+=("$(shell_ms)") bare+=("$(bare_ms)")
done
npx tsx bench/cold-start-seed.ts seed "$items" "$events"
for i in $(seq 1 "$runs"); do
  full+=("$(shell_ms)") bare+=("$(bare_ms)")
done
npx tsx bench/cold-start-seed.ts clear >/dev/null

me=$(median "${empty[@]}")
mf=$(median "${full[@]}")
mb=$(median "${bare[@]}")
echo "cold start over $runs alternating runs each (median ms): bare WebKitGTK window $mb;" \
  "shell with no record $me (ratio $(ratio "$me" "$mb")); shell with $items items and $events events $mf (ratio $(ratio "$mf" "$mb"))"
