#!/usr/bin/env bash
# Median cold start of the shell (measurement runs) against a bare WebKitGTK window, alternating runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-11}
shell=() bare=()
for i in $(seq 1 "$runs"); do
  s=$(ORVANET_PERF=1 build/orvanet 2>/dev/null | sed -n 's/^cold_start_ms=//p')
  b=$(build/bench/bare_webview 2>/dev/null | sed -n 's/^cold_start_ms=//p')
  shell+=("$s") bare+=("$b")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms=$(median "${shell[@]}")
mb=$(median "${bare[@]}")
echo "cold start over $runs alternating runs (median ms): shell $ms, bare WebKitGTK window $mb, ratio $(awk -v a="$ms" -v b="$mb" 'BEGIN {printf "%.2f", a / b}')"
