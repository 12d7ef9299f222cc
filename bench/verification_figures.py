#!/usr/bin/python3
"""The figure of one resonance's librating zones beside rho(sigma).

    /usr/bin/python3 bench/verification_figures.py TABLE.csv PARTICLES.csv CURVES.csv OUT.png \
        [K0,K1,K2]

from a run of verification_table with --particles and --curves, for the
resonance K0,K1,K2 (default: the table's first): rho(sigma) and the resonant term for both couplings (each scaled
to its own range), with the measured centres; then, for each planet model,
the map of starting a (from the location) and starting sigma, a dot where
the particle librates.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

from verification_summary import read  # noqa: E402


def scaled(v):
    v = np.asarray(v, float)
    return (v - v.min()) / (v.max() - v.min())


def of(rows, k):
    return [r for r in rows if (r["k0"], r["k1"], r["k2"]) == k]


def main(table_path, particles_path, curves_path, out_path, k=None):
    table = read(table_path)
    k = tuple(k.split(",")) if k else (table[0]["k0"], table[0]["k1"], table[0]["k2"])
    table, particles, curves = of(table, k), of(read(particles_path), k), of(read(curves_path), k)
    first = table[0]
    location = float(first["location"])
    name = f"({first['k0']}, {first['k1']}, {first['k2']})"
    models = [r["model"] for r in table]

    fig, axes = plt.subplots(1, 1 + len(models), figsize=(4.2 * (1 + len(models)), 4.0))
    ax = axes[0]
    sigma = [float(c["sigma"]) for c in curves]
    ax.plot(sigma, scaled([float(c["rho"]) for c in curves]), "k-", label="ρ(σ)")
    ax.plot(sigma, scaled([float(c["term_fixed_circles"]) for c in curves]), "b--",
            label="term, fixed circles")
    ax.plot(sigma, scaled([float(c["term_interacting"]) for c in curves]), "r:",
            label="term, interacting")
    for r, colour in zip(table, "bmr"):
        if r["centre_sigma"]:
            ax.axvline(float(r["centre_sigma"]) % 360.0, color=colour, alpha=0.4,
                       label=f"measured centre, {r['model']}")
    ax.set_xlim(0, 360)
    ax.set_xticks(range(0, 361, 90))
    ax.set_xlabel("σ (degrees)")
    ax.set_ylabel("each scaled to its range")
    ax.set_title(f"{first['pair']} {name}: ρ(σ) and the term")
    ax.legend(fontsize=7, loc="lower left")

    for ax, model in zip(axes[1:], models):
        rows = [p for p in particles if p["model"] == model]
        a0 = np.array([float(p["a0"]) for p in rows]) - location
        s0 = np.array([float(p["sigma0"]) for p in rows])
        lib = np.array([p["librating"] == "1" for p in rows])
        ax.scatter(s0[~lib], 1e3 * a0[~lib], s=2, c="0.85", marker="s")
        ax.scatter(s0[lib], 1e3 * a0[lib], s=4, c="k", marker="s")
        r = next(t for t in table if t["model"] == model)
        ax.set_title(f"{model}: {r['librating']} of {len(rows)} librate")
        ax.set_xlabel("starting σ (degrees)")
        ax.set_ylabel("starting a − location (10⁻³ au)")
        ax.set_xlim(-7.5, 352.5)
        ax.set_xticks(range(0, 361, 90))
    fig.tight_layout()
    fig.savefig(out_path, dpi=110)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
