#!/usr/bin/python3
"""Tables and statistics of verification_table's csv files.

    /usr/bin/python3 bench/verification_summary.py docs/studies/verification-main-belt.csv ...

For each file: a Markdown table (one row per resonance, the models side by
side: measured centre and forecast, measured width W and forecast, centre
shift), then, per model over every file, how the measured centre compares
with sigma_min, sigma_max and the forecast centre, and how W compares with
the strength drho (Spearman's rank correlation, the spread of
W / sqrt(a^3 drho) overall, by order q and by planet pair) and with the
forecast width. A zone is counted when at least `least` particles librate
(default 3) and it does not touch the grid's edge; it is wider than the
run's floor when W exceeds run_floor, the width within which a circulation
slower than the run looks like a libration. Only numpy is used.
"""
import argparse
import math
import sys

import numpy as np


def read(path):
    rows, names = [], None
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split(",")
            if names is None:
                names = fields
                continue
            rows.append(dict(zip(names, fields)))
    return rows


def num(row, key):
    text = row.get(key, "")
    return float(text) if text not in ("", None) else math.nan


def angle_gap(x, y):
    d = abs((x - y) % 360.0)
    return min(d, 360.0 - d)


def ranks(values):
    order = np.argsort(values, kind="stable")
    r = np.empty(len(values))
    r[order] = np.arange(len(values))
    # ties share their mean rank
    for v in np.unique(values):
        same = values == v
        r[same] = r[same].mean()
    return r


def spearman(x, y):
    x, y = np.asarray(x, float), np.asarray(y, float)
    if len(x) < 3:
        return math.nan
    return float(np.corrcoef(ranks(x), ranks(y))[0, 1])


def short(value, digits=2):
    return "–" if math.isnan(value) else f"{value:.{digits}e}"


def degrees(value):
    return "–" if math.isnan(value) else f"{value % 360.0:.0f}"


def zone(row, least):
    return int(row["librating"]) >= least and row["at_edge"] == "no"


def resolved(row):
    """A zone wider than the run can tell from a slow circulation."""
    return num(row, "width") > num(row, "run_floor")


def table(rows, models, least):
    head = "| (k0, k1, k2) | q | a (au) | Δρ | σ_min | σ_max |"
    rule = "|---|---|---|---|---|---|"
    for m in models:
        head += f" {m}: centre (forecast) | W au (forecast) | shift au |"
        rule += "---|---|---|"
    print(head)
    print(rule)
    by_k = {}
    for r in rows:
        by_k.setdefault((r["k0"], r["k1"], r["k2"]), {})[r["model"]] = r
    for k, per_model in by_k.items():
        first = next(iter(per_model.values()))
        line = (f"| ({k[0]}, {k[1]}, {k[2]}) | {first['q']} | {num(first, 'location'):.5f} |"
                f" {short(num(first, 'drho'))} | {degrees(num(first, 'sigma_min'))} |"
                f" {degrees(num(first, 'sigma_max'))} |")
        for m in models:
            r = per_model.get(m)
            if r is None:
                line += " | | |"
                continue
            fc, fw = num(r, "forecast_centre"), num(r, "forecast_width")
            if int(r["librating"]) == 0:
                line += f" none ({degrees(fc)}) | – ({short(fw, 1)}) | – |"
                continue
            mark = "*" if not zone(r, least) else ("" if resolved(r) else "†")
            line += (f" {degrees(num(r, 'centre_sigma'))}{mark} ({degrees(fc)}) |"
                     f" {short(num(r, 'width'), 1)}{mark} ({short(fw, 1)}) |"
                     f" {num(r, 'centre_shift'):+.1e} |")
        print(line)
    print(f"\n* fewer than {least} librating particles or the zone touches the grid's edge; "
          "† the zone is no wider than the run's floor")


# The full width in a of the pendulum whose potential would be rho itself:
# rho stands for G m1 G m2 <S> tau^2 with m in Jupiter masses, so as an
# energy per unit mass in (k au/day)^2 it is 2 * 180^2 * k^2 * muJ^2 * rho
# (muJ Jupiter's mass in the Sun's), and a pendulum of half range A has the
# full width 8 sqrt(a^3 A / 3) (resonant_term.hpp): W = c sqrt(a^3 drho).
GAUSSIAN_K = 0.01720209895
JUPITER_MASS = 1.0 / 1047.3486
PENDULUM_FACTOR = 8.0 * math.sqrt(2.0 * 180.0 ** 2 * GAUSSIAN_K ** 2 * JUPITER_MASS ** 2 / 3.0)


def spread(values):
    return (f"{values.min():.2e} to {values.max():.2e} "
            f"(a factor {values.max() / values.min():.1f}, median {np.median(values):.2e})")


def statistics(rows, model, least, tolerance):
    sel = [r for r in rows if r["model"] == model]
    zones = [r for r in sel if zone(r, least)]
    sharp = [r for r in zones if resolved(r)]
    print(f"\n{model}: {len(sel)} resonances, {len(zones)} with a zone "
          f"(>= {least} librating particles, not at the grid's edge), {len(sharp)} of them "
          f"wider than the run's floor")
    if not zones:
        return
    for label, key in (("sigma_min", "sigma_min"), ("sigma_max", "sigma_max"),
                       ("forecast centre", "forecast_centre")):
        hits = sum(angle_gap(num(r, "centre_sigma"), num(r, key)) <= tolerance for r in zones)
        hits_sharp = sum(angle_gap(num(r, "centre_sigma"), num(r, key)) <= tolerance
                         for r in sharp)
        print(f"  centre within {tolerance:g} deg of {label}: {hits} of {len(zones)} zones, "
              f"{hits_sharp} of {len(sharp)} wider than the floor")
    a = np.array([num(r, "location") for r in zones])
    drho = np.array([num(r, "drho") for r in zones])
    w = np.array([num(r, "width") for r in zones])
    fw = np.array([num(r, "forecast_width") for r in zones])
    q = np.array([int(r["q"]) for r in zones])
    pair = np.array([r["pair"] for r in zones])
    ratio = w / np.sqrt(a ** 3 * drho)
    print(f"  Spearman rank correlation of W with drho: {spearman(w, drho):.2f}, "
          f"with the forecast width: {spearman(w, fw):.2f} ({len(w)} zones)")
    print(f"  W / sqrt(a^3 drho): {spread(ratio)}; rho as the pendulum's potential "
          f"would give {PENDULUM_FACTOR:.4f}")
    for label, groups in (("q", q), ("pair", pair)):
        for g in sorted(set(groups)):
            r = ratio[groups == g]
            print(f"    {label} = {g}: {len(r)} zones, {spread(r)}")
    x = w / fw
    print(f"  W / forecast width: {spread(x)}")
    for g in sorted(set(pair)):
        x_g = x[pair == g]
        print(f"    pair = {g}: {len(x_g)} zones, {spread(x_g)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--least", type=int, default=3)
    parser.add_argument("--tolerance", type=float, default=30.0, help="degrees")
    args = parser.parse_args()
    every = []
    for path in args.files:
        rows = read(path)
        every += rows
        print(f"\n## {path}\n")
        table(rows, list(dict.fromkeys(r["model"] for r in rows)), args.least)
    print("\n## Every file")
    for m in dict.fromkeys(r["model"] for r in every):
        statistics(every, m, args.least, args.tolerance)
    return 0


if __name__ == "__main__":
    sys.exit(main())
