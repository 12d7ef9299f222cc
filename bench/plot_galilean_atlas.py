"""The Galilean atlas: strength against location of every resonance of
galilean_atlas.csv (written by systems_study), drawn with matplotlib.

Usage: /usr/bin/python3 bench/plot_galilean_atlas.py CSV PNG
"""

import sys

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
from matplotlib.lines import Line2D

SATELLITES = ("I", "E", "G", "C")
# The satellites' a of the built-in system (km, JPL mean elements), in au.
SATELLITE_A = tuple(km / 149597870.7 for km in (421800.0, 671100.0, 1070400.0, 1882700.0))
MARKERS = ("o", "s", "^", "D", "v", "P")
MINUS = "\N{MINUS SIGN}"


def signed(number, leading):
    text = str(abs(int(number)))
    if number < 0:
        return MINUS + text
    return text if leading else "+" + text


def notation(row):
    return (signed(-row["k1"], True) + SATELLITES[row["p1"] - 1] + signed(-row["k2"], False)
            + SATELLITES[row["p2"] - 1] + signed(-row["k0"], False))


def main(csv, png):
    rows = np.genfromtxt(csv, delimiter=",", names=True, dtype=None, encoding="utf-8")
    rows = rows[rows["drho"] > 0]
    fig, ax = plt.subplots(figsize=(9, 5.5))
    pairs = sorted({(int(a), int(b)) for a, b in zip(rows["p1"], rows["p2"])})
    orders = sorted({int(q) for q in rows["q"]})
    colour = {q: matplotlib.colormaps["tab10"](q % 10) for q in orders}
    for j, (p1, p2) in enumerate(pairs):
        for q in orders:
            chosen = rows[(rows["p1"] == p1) & (rows["p2"] == p2) & (rows["q"] == q)]
            if len(chosen):
                ax.scatter(chosen["a"], chosen["drho"], marker=MARKERS[j % len(MARKERS)],
                           color=colour[q], edgecolors="none", s=24, zorder=2,
                           alpha=np.where(chosen["reliable"], 1.0, 0.35))
    # The strongest reliable resonance of each pair of satellites, and the
    # Laplace relation (1, -3, 2) of Europa and Ganymede at Io.
    for j, (p1, p2) in enumerate(pairs):
        chosen = rows[rows["reliable"] & (rows["p1"] == p1) & (rows["p2"] == p2)]
        if len(chosen):
            row = chosen[np.argmax(chosen["drho"])]
            ax.annotate(notation(row), (row["a"], row["drho"]), xytext=(4, 6 + 8 * (j % 2)),
                        textcoords="offset points", fontsize=8, zorder=3)
    laplace = rows[(rows["p1"] == 2) & (rows["p2"] == 3) & (rows["k0"] == 1) & (rows["k1"] == -3)
                   & (rows["k2"] == 2)]
    for row in laplace:
        ax.annotate("Laplace " + notation(row), (row["a"], row["drho"]), xytext=(25, -30),
                    textcoords="offset points", fontsize=8, zorder=3,
                    arrowprops={"arrowstyle": "->", "color": "0.3"})
    for name, a in zip(("Io", "Europa", "Ganymede", "Callisto"), SATELLITE_A):
        ax.axvline(a, color="0.6", linewidth=0.8, zorder=1)
        ax.text(a, 1.02, name, transform=ax.get_xaxis_transform(), ha="center", fontsize=8)
    ax.set_yscale("log")
    ax.set_xlabel("semi-major axis a (au)")
    ax.set_ylabel("strength \N{GREEK CAPITAL LETTER DELTA}\N{GREEK SMALL LETTER RHO}")
    ax.set_title("Three-body resonances among the Galilean satellites, at Io's e and i "
                 "(faint: not reliable)", fontsize=10, pad=18)
    order_legend = ax.legend(handles=[Line2D([], [], linestyle="none", marker="o",
                                             color=colour[q], label=f"q = {q}") for q in orders],
                             title="order", loc="lower left", fontsize=8, title_fontsize=8)
    ax.add_artist(order_legend)
    ax.legend(handles=[Line2D([], [], linestyle="none", color="0.35",
                              marker=MARKERS[j % len(MARKERS)],
                              label=f"{SATELLITES[p1 - 1]}\N{EN DASH}{SATELLITES[p2 - 1]}")
                       for j, (p1, p2) in enumerate(pairs)],
              title="satellites", loc="lower right", fontsize=8, title_fontsize=8)
    fig.tight_layout()
    fig.savefig(png, dpi=120)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
