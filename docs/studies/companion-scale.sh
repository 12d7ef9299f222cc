#!/usr/bin/env bash
# The strength of Jupiter and Saturn's (1, -2, -1) at e 0.3, i 35, w 127
# with the whole system's distances scaled by c: by the scale law drho * c
# is the Solar System's drho, while the arithmetic holds. Prints
# c, drho * c, rho_mean * c and reliable. Run from a build's directory:
#   bash docs/studies/companion-scale.sh build/release/src/tbres
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for c in 1 1e-1 1e-8 1e-9 1e-20 1e-60 1e-70 1e-100 1e10 1e40 1e70 1e75 1e80 1e90; do
  cat > "$dir/s.json" <<JSON
{"name": "scaled", "central": {"name": "Sun", "mass": 1, "mass_unit": "sun"},
 "companions": [{"name": "J", "a": $(python3 -c "print(repr(5.20281 * $c))"), "mass": 1, "mass_unit": "jupiter"},
                {"name": "S", "a": $(python3 -c "print(repr(9.53882 * $c))"), "mass": 0.2994222810456952, "mass_unit": "jupiter"}]}
JSON
  "$tool" strength --system "$dir/s.json" --pair 1,2 --k 1,-2,-1 --e 0.3 --inc 35 --argper 127 |
    grep -v '^#' | python3 -c "
import csv, sys
row = list(csv.DictReader(sys.stdin))[0]
c = $c
print(c, float(row['drho']) * c, float(row['rho_mean']) * c, row['reliable'])"
done
