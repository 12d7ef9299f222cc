"""The Jupiter-Saturn three-body resonances of the main asteroid belt.

Left: the atlas, the strength of every resonance with p up to 16 and order q
up to 3 between 2.1 and 3.3 au, for e = 0.1, i = 5 degrees and argument of
perihelion 0; right: rho(sigma) of the strongest of them (of those whose
strength the grid resolves: all of them here).

    python3 examples/atlas.py [OUTPUT]      (default docs/manual/atlas.png)
"""

import pathlib
import sys

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402

import tbres  # noqa: E402
from tbres import plot  # noqa: E402

ORBIT = dict(e=0.1, inc=5, argper=0)


def main(output):
    belt = tbres.survey(16, 3, planets="jupiter-saturn", a_range=(2.1, 3.3), **ORBIT)
    reliable = belt[belt["reliable"]]
    strongest = reliable[reliable["drho"].argmax()]
    curve = tbres.strength((strongest["p1"], strongest["p2"]),
                           (strongest["k0"], strongest["k1"], strongest["k2"]), **ORBIT)

    figure, (left, right) = plt.subplots(1, 2, figsize=(13.5, 5.4), layout="constrained",
                                         gridspec_kw=dict(width_ratios=[2.1, 1]))
    plot.atlas(belt, label_top=12, ax=left)
    left.set_title(f"Jupiter\N{EN DASH}Saturn resonances, 2.1\N{EN DASH}3.3 au, p \u2264 16, "
                   f"q \u2264 3 ({len(belt)}); e = 0.1, i = 5\N{DEGREE SIGN}, "
                   f"\N{GREEK SMALL LETTER OMEGA} = 0\N{DEGREE SIGN}", fontsize=10)
    plot.rho(curve, ax=right)
    right.set_title(f"{plot.notation(curve.k0, curve.k1, curve.k2, curve.p1, curve.p2)}: "
                    f"\N{GREEK CAPITAL LETTER DELTA}\N{GREEK SMALL LETTER RHO} = "
                    f"{curve.drho:.3e}\n{plot.orbit_text(curve)}", fontsize=10)
    output.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(output, dpi=110)
    print(f"{output}: {len(belt)} resonances, the strongest "
          f"{plot.notation(curve.k0, curve.k1, curve.k2, curve.p1, curve.p2)}")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "docs/manual/atlas.png"))
