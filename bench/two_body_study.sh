#!/usr/bin/env bash
# The main two-body resonances of the asteroid belt (the 3:1, 5:2, 2:1 and
# 3:2 with Jupiter, and the 1:1) and beyond Neptune (the 2:3, 1:2 and 3:5
# with Neptune): the location, the strength drho and the forecast's centre
# and width (strength --forecast) beside the libration zone that verify
# measures with the planet on its fixed circle, on a grid of 41 starting a
# over twice the forecast width and 8 starting sigma, at e = 0.1, i = 5 deg,
# w = 0 (the orbit of the three-body verification tables).
# Usage: bench/two_body_study.sh [TBRES] > docs/studies/two-body-resonances.csv
set -euo pipefail
tool=${1:-build/release/src/tbres}
orbit=(--e 0.1 --inc 5 --argper 0)
comment() { grep "^# $2: " <<<"$1" | sed "s/^# $2: //"; }
column() {
    local header row
    header=$(grep -v '^#' <<<"$1" | sed -n 1p | tr , '\n')
    row=$(grep -v '^#' <<<"$1" | sed -n 2p | tr , '\n')
    paste -d'|' <(echo "$header") <(echo "$row") | awk -F'|' -v want="$2" '$1 == want { print $2 }'
}
echo "label,a,drho,sigma_min,forecast_centre,forecast_width,years,librating,centre_sigma,islands,island_centre,second_island_centre,width,a_min,a_max"
while read -r planet k years step; do
    one=$("$tool" strength --pair "$planet" --k "$k" "${orbit[@]}" --forecast)
    width=$(column "$one" forecast_width)
    grid=$("$tool" verify --pair "$planet" --k "$k" "${orbit[@]}" --a-span "$width" \
        --a-points 41 --sigma-points 8 --years "$years" --step "$step")
    printf '%s,%s,%s,%s,%s,%s,%s' "$(column "$one" label)" "$(column "$one" a)" \
        "$(column "$one" drho)" "$(column "$one" sigma_min)" "$(column "$one" forecast_centre)" \
        "$width" "$years"
    for name in librating_particles centre_sigma islands island_centre second_island_centre \
        width a_min a_max; do
        printf ',%s' "$(comment "$grid" "$name")"
    done
    printf '\n'
done <<'LIST'
jupiter 3:1 10000 0.05
jupiter 5:2 10000 0.05
jupiter 2:1 10000 0.05
jupiter 3:2 10000 0.05
jupiter 1:1 10000 0.05
neptune 2:3 100000 0.5
neptune 1:2 100000 0.5
neptune 3:5 100000 0.5
LIST
