#!/usr/bin/env bash
# What a window on the mean a costs bodies --verify: the same catalogue judged
# with --window-on osculating and with --window-on mean (500 years of each
# body integrated first), alternately twice, side by side in one run, and
# the ratio of their times. The catalogue: scripts/generate-catalogue COUNT
# (default 2000); window 0.005 au, max p 10, max q 3, Jupiter-Saturn.
# Usage: bench/bodies_window_on.sh [BUILD_DIR] [COUNT]   (build/release 2000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
count=${2:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/generate-catalogue" "$count" > catalogue.dat
run=(bodies catalogue.dat --window 0.005 --max-p 10 --max-q 3 --planets 5-6 --verify
     --progress never)
now() { date +%s.%N; }
echo "machine: $(nproc) processors; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A total=([osculating]=0 [mean]=0)
for pass in 1 2; do
  for on in osculating mean; do
    start=$(now)
    "$build/src/tbres" "${run[@]}" --window-on "$on" --output "$on.csv" --force
    end=$(now)
    took=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')
    total[$on]=$(awk -v t="${total[$on]}" -v d="$took" 'BEGIN { print t + d }')
    echo "pass $pass, --window-on $on: $took s, $(grep -vc '^#' "$on.csv") lines"
  done
done
awk -v m="${total[mean]}" -v o="${total[osculating]}" \
    'BEGIN { printf "mean / osculating: %.3f (%.2f s beside %.2f s)\n", m / o, m, o }'
