"""The markdown table of bench/verification_check's csv files, and the counts
of trust and agreement, for docs/studies/verification-defaults.md and
docs/studies/two-body.md (a two-body row, k2 = 0, is named A:B and its
centres are its two largest islands'):
    /usr/bin/python3 bench/verification_check_table.py FILE.csv [FILE.csv ...]"""

import csv
import sys


def short(text, digits=3):
    return "–" if text == "" else f"{float(text):.{digits}g}"


def seconds(text):
    return "–" if text == "" else f"{float(text):.1f}"


def resonance_name(r):
    if r["k2"] == "0":
        return f"{-int(r['k1'])}:{r['k0']}"
    return f"({r['k0']}, {r['k1']}, {r['k2']})"


def islands(first, second):
    if first == "":
        return "–"
    return short(first, 4) + ("" if second == "" else " and " + short(second, 4))


def centre(r):
    if r["k2"] == "0":
        return islands(r["island_centre"], r["second_island_centre"])
    return short(r["centre_sigma"], 4)


def check_centre(r):
    if r["k2"] == "0":
        return islands(r["check_island_centre"], r["check_second_island_centre"])
    return short(r["check_centre"], 4)


def librating(r):
    """The librating particles, and those of the run's first half where the
    file has them (files made before the column have not)."""
    first_half = r.get("first_half_librating", "")
    return r["librating"] + ("" if first_half in ("", None) else f" of {first_half}")


def table(path):
    rows = list(csv.DictReader(open(path, encoding="utf-8")))
    print(f"\n`{path}`\n")
    print("| resonance | model | years | step | span au (points) | forecast W au, L yr | "
          "floor au | librating (of the first half's) | centre | centre a − location au | W au | trust | s | "
          "2T, h/2: centre, W | agrees | s |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        check = ("–" if r["agrees"] == "" else f"{check_centre(r)}, {short(r['check_width'])}")
        print(f"| {resonance_name(r)} | {r['model']} | {short(r['years'], 2)} | "
              f"{short(r['step'])} | {short(r['a_span'])} ({r['a_points']}{', widened' if r['widened'] == '1' else ''}) | "
              f"{short(r['forecast_width'])}, {short(r['forecast_period'], 2)} | "
              f"{short(r['run_floor'], 2)} | {librating(r)} | {centre(r)} | "
              f"{short(r['centre_shift'], 2)} | {short(r['width'])} | {r['trust']} | "
              f"{seconds(r['seconds'])} | {check} | "
              f"{'–' if r['agrees'] == '' else ('yes' if r['agrees'] == '1' else 'no')} | "
              f"{seconds(r['check_seconds'])} |")
    counts = {}
    for r in rows:
        counts[(r["model"], r["trust"])] = counts.get((r["model"], r["trust"]), 0) + 1
    print()
    for (model, trust), n in sorted(counts.items()):
        print(f"- {model}: {n} {trust}")
    for trust in ("measured", "eroding"):
        checked = [r for r in rows if r["agrees"] != "" and r["trust"] == trust]
        if trust == "measured" or checked:
            agreeing = sum(r["agrees"] == "1" for r in checked)
            print(f"- {trust} zones checked at twice the length and half the step: "
                  f"{len(checked)}, agreeing {agreeing}")
    print(f"- total run time: {sum(float(r['seconds']) for r in rows):.0f} s, checks "
          f"{sum(float(r['check_seconds'] or 0) for r in rows):.0f} s")


for name in sys.argv[1:]:
    table(name)
