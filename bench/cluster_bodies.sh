#!/usr/bin/env bash
# Catalogue runs on one machine, side by side in one run:
#   - bodies per second for a generated catalogue of COUNT main-belt bodies
#     (default 10000; window 0.005 au, max p 10, max q 3, Jupiter-Saturn),
#     on 1 rank x all threads (tbres) and on 3 ranks x 5 threads (tbres-mpi),
#     with a check that both wrote the same bytes;
#   - the peak memory (/usr/bin/time -v) of tbres bodies reading catalogues
#     of 10 000 and 1 000 000 lines (a window too narrow to hold a resonance,
#     so that only the catalogue is read), and of the bare reader on the
#     larger one.
# Usage: bench/cluster_bodies.sh [BUILD_DIR] [COUNT]   (BUILD_DIR: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
count=${2:-10000}
tbres=$build/src/tbres
tbres_mpi=$build/src/mpi/tbres-mpi
scan=$build/tests/catalogue/catalogue_scan
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--allow-run-as-root)
search=(--window 0.005 --max-p 10 --max-q 3 --planets 5-6)

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.2f", e - s }'; }
now() { date +%s.%N; }

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/scripts/generate-catalogue" "$count" > catalogue.dat

start=$(now)
"$tbres" bodies catalogue.dat "${search[@]}" --output one.csv
one=$(seconds "$start" "$(now)")
start=$(now)
mpirun "${as_root[@]}" --oversubscribe --bind-to none -np 3 \
  "$tbres_mpi" bodies catalogue.dat "${search[@]}" --threads 5 --output three.csv
three=$(seconds "$start" "$(now)")
cmp one.csv three.csv
start=$(now)
mpirun "${as_root[@]}" --oversubscribe --bind-to none -np 3 "$tbres_mpi" --version > /dev/null
startup=$(seconds "$start" "$(now)")
rows=$(grep -vc '^#' one.csv)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "bodies run: $count bodies, $((rows - 1)) rows (strengths), the same bytes from both"
awk -v n="$count" -v a="$one" -v b="$three" -v p="$(nproc)" 'BEGIN {
  printf "  1 rank x %d threads   %8.2f s  %8.1f bodies/s\n", p, a, n / a
  printf "  3 ranks x 5 threads  %8.2f s  %8.1f bodies/s  (%.2f x the first)\n", b, n / b, a / b
}'
echo "  (of which starting and ending the MPI job: $startup s, the time of mpirun -np 3 tbres-mpi --version)"

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'; }
"$root/scripts/generate-catalogue" 1000000 > million.dat
"$root/scripts/generate-catalogue" 10000 > small.dat
narrow=(--window 1e-12 --max-p 10 --max-q 3 --planets 5-6)
echo
echo "peak memory (maximum resident set size):"
echo "  tbres bodies, 10 000 lines     $(peak "$tbres" bodies small.dat "${narrow[@]}") kB"
echo "  tbres bodies, 1 000 000 lines  $(peak "$tbres" bodies million.dat "${narrow[@]}") kB ($(du -m million.dat | cut -f1) MB file, read three times)"
if [ -x "$scan" ]; then
  echo "  reader alone, 1 000 000 lines  $(peak "$scan" million.dat) kB"
fi
