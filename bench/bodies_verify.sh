#!/usr/bin/env bash
# bodies --verify with the default run (10^5 years in steps of 0.05 years),
# side by side in one run on one machine:
#   - tbres on 1 rank x every processor, and tbres-mpi on RANKS ranks sharing
#     the same processors (each rank a share of the threads), with a check
#     that both wrote the same bytes;
#   - bodies per second of the catalogue and of the bodies integrated (a body
#     with no resonance in its window has no rows and is not integrated);
#   - the cost of an integrated body on one thread and on every processor
#     (tbres --threads 1, run after the others, the same bytes again): the
#     wall time and the processor time (user and system, /usr/bin/time) of
#     each run over its integrated bodies;
#   - the time a catalogue of a million such bodies, and of a million bodies
#     each with a resonance in its window, would take on one machine like
#     this and on 16, from the cluster's rate per machine (the ranks share
#     nothing but rank 0's messages, a few hundred bytes a body).
# The catalogue: scripts/generate-catalogue COUNT (default 8000, of which
# about one in eight has a resonance in its window: one call of the
# integrator on 15 processors), every body at the export's one epoch;
# window 0.005 au, max p 10, max q 3, Jupiter-Saturn.
# Usage: bench/bodies_verify.sh [BUILD_DIR] [COUNT] [RANKS]   (build/release 8000 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
count=${2:-8000}
ranks=${3:-3}
tbres=$build/src/tbres
tbres_mpi=$build/src/mpi/tbres-mpi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--allow-run-as-root)
processors=$(nproc)
share=$(( processors / ranks > 0 ? processors / ranks : 1 ))
run=(--window 0.005 --max-p 10 --max-q 3 --planets 5-6 --verify)

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.2f", e - s }'; }
now() { date +%s.%N; }

echo "machine: $processors processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/generate-catalogue" "$count" > catalogue.dat

start=$(now)
/usr/bin/time -o one.time -f '%U %S' "$tbres" bodies catalogue.dat "${run[@]}" --output one.csv
one=$(seconds "$start" "$(now)")
echo "load between: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(now)
mpirun "${as_root[@]}" --oversubscribe --bind-to none -np "$ranks" \
  "$tbres_mpi" bodies catalogue.dat "${run[@]}" --threads "$share" --output cluster.csv
cluster=$(seconds "$start" "$(now)")
cmp one.csv cluster.csv
echo "load before one thread: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(now)
/usr/bin/time -o single.time -f '%U %S' "$tbres" bodies catalogue.dat "${run[@]}" --threads 1 \
  --output single.csv
single=$(seconds "$start" "$(now)")
cmp one.csv single.csv
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

integrated=$(grep -v '^#' one.csv | tail -n +2 | cut -d, -f1 | sort -u | wc -l)
librating=$(grep -v '^#' one.csv | tail -n +2 | grep -c ',true,[^,]*,[^,]*,[^,]*$' || true)
echo
echo "bodies --verify: $count bodies, $integrated integrated, $librating rows librating; the same bytes from both"
cpu_one=$(awk '{ print $1 + $2 }' one.time)
cpu_single=$(awk '{ print $1 + $2 }' single.time)
awk -v n="$count" -v m="$integrated" -v a="$one" -v b="$cluster" -v p="$processors" \
    -v r="$ranks" -v t="$share" -v c="$single" -v u="$cpu_one" -v v="$cpu_single" 'BEGIN {
  printf "  1 rank x %d threads    %8.1f s  %6.2f bodies/s  %6.2f integrated/s\n", p, a, n / a, m / a
  printf "  %d ranks x %d threads   %8.1f s  %6.2f bodies/s  %6.2f integrated/s  (%.2f x the first)\n", \
         r, t, b, n / b, m / b, a / b
  printf "  1 rank x 1 thread     %8.1f s  %6.2f bodies/s  %6.2f integrated/s\n", c, n / c, m / c
  printf "  an integrated body: %.1f ms wall, %.1f ms of processor time on 1 thread;", \
         1000 * c / m, 1000 * v / m
  printf " %.2f ms wall, %.1f ms of processor time on %d threads\n", 1000 * a / m, 1000 * u / m, p
  printf "  a million such bodies: %.1f h on one machine, %.2f h on 16 (at the %d-rank rate per machine)\n", \
         1e6 / (n / a) / 3600, 1e6 / (16 * n / b) / 3600, r
  printf "  a million bodies all integrated: %.1f h on one machine, %.2f h on 16\n", \
         1e6 / (m / a) / 3600, 1e6 / (16 * m / b) / 3600
}'
