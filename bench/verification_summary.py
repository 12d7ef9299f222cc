#!/usr/bin/python3
"""Tables and statistics of verification_table's csv files.

    /usr/bin/python3 bench/verification_summary.py docs/verification-main-belt.csv ...

For each file: a Markdown table (one row per resonance, the models side by
side: measured centre and forecast, measured width W and forecast, centre
shift), then, per model, how the measured centre compares with sigma_min,
sigma_max and the forecast centre, and how W compares with the strength
drho (Spearman's rank correlation, the spread of W / sqrt(a^3 drho) overall
and by order q) and with the forecast width. A zone is counted when at
least `least` particles librate (default 3) and it does not touch the
grid's edge. Only numpy is used.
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
            mark = "" if zone(r, least) else "*"
            line += (f" {degrees(num(r, 'centre_sigma'))}{mark} ({degrees(fc)}) |"
                     f" {short(num(r, 'width'), 1)}{mark} ({short(fw, 1)}) |"
                     f" {num(r, 'centre_shift'):+.1e} |")
        print(line)


def statistics(rows, model, least, tolerance, floor):
    sel = [r for r in rows if r["model"] == model]
    zones = [r for r in sel if zone(r, least)]
    print(f"\n{model}: {len(sel)} resonances, {len(zones)} with a zone "
          f"(>= {least} librating particles, not at the grid's edge)")
    if not zones:
        return
    for label, key in (("sigma_min", "sigma_min"), ("sigma_max", "sigma_max"),
                       ("forecast centre", "forecast_centre")):
        hits = sum(angle_gap(num(r, "centre_sigma"), num(r, key)) <= tolerance for r in zones)
        print(f"  centre within {tolerance:g} deg of {label}: {hits} of {len(zones)}")
    a = np.array([num(r, "location") for r in zones])
    drho = np.array([num(r, "drho") for r in zones])
    w = np.array([num(r, "width") for r in zones])
    fw = np.array([num(r, "forecast_width") for r in zones])
    q = np.array([int(r["q"]) for r in zones])
    ratio = w / np.sqrt(a ** 3 * drho)
    print(f"  Spearman rank correlation of W with drho: {spearman(w, drho):.2f}; "
          f"with the forecast width: {spearman(w, fw):.2f}")
    print(f"  W / sqrt(a^3 drho): {ratio.min():.2e} to {ratio.max():.2e} "
          f"(a factor {ratio.max() / ratio.min():.1f})")
    for order in sorted(set(q)):
        r = ratio[q == order]
        print(f"    q = {order}: {len(r)} zones, {r.min():.2e} to {r.max():.2e} "
              f"(a factor {r.max() / r.min():.1f})")
    resolved = w >= floor
    if resolved.any():
        x = w[resolved] / fw[resolved]
        print(f"  W / forecast width for the {resolved.sum()} zones wider than {floor:g} au: "
              f"{x.min():.2f} to {x.max():.2f} (median {np.median(x):.2f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--least", type=int, default=3)
    parser.add_argument("--tolerance", type=float, default=30.0, help="degrees")
    parser.add_argument("--floor", type=float, default=0.0,
                        help="au: widths below it are not compared with the forecast")
    args = parser.parse_args()
    for path in args.files:
        rows = read(path)
        models = list(dict.fromkeys(r["model"] for r in rows))
        print(f"\n## {path}\n")
        table(rows, models, args.least)
        for m in models:
            statistics(rows, m, args.least, args.tolerance, args.floor)
    return 0


if __name__ == "__main__":
    sys.exit(main())
