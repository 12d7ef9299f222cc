"""Figures of tbres results, drawn with matplotlib (imported when a figure is drawn).

    atlas(result)   strength against location, one marker per resonance
    rho(result)     rho(sigma) of one resonance, its minima and maxima marked
    map(result)     the strength over (e, inc) of a `tbres map` run, as a heat map

Each takes an optional matplotlib Axes `ax` (default: a new figure's) and
returns the Axes drawn on.
"""

import numpy as _numpy

__all__ = ["atlas", "rho", "map", "notation", "order_colour", "extremes", "PLANET_LETTERS"]

# The letters of the planets 1 to 8 in the notation of resonances.
PLANET_LETTERS = ("Me", "V", "E", "M", "J", "S", "U", "N")

# The sign of negative coefficients in labels: the true minus sign.
_MINUS = "\N{MINUS SIGN}"

# One marker shape per planet pair, in the order the pairs first appear.
_PAIR_MARKERS = ("o", "s", "^", "D", "v", "P", "X", "*", "<", ">", "h", "p")


def _signed(number, leading):
    text = str(abs(int(number)))
    if number < 0:
        return _MINUS + text
    return text if leading else "+" + text


def notation(k0, k1, k2, p1, p2):
    """The usual name of the resonance k0*n + k1*n1 + k2*n2 = 0 with planets p1, p2.

    The relation is written -k1*P1 - k2*P2 - k0 = 0 with the planets'
    letters (Me V E M J S U N), every coefficient shown and negative ones
    with the minus sign U+2212:
      (2, -5, 2) with Jupiter-Saturn -> "5J−2S−2"
      (1, -2, -1) with Jupiter-Saturn -> "2J+1S−1"
    """
    return (_signed(-k1, True) + PLANET_LETTERS[p1 - 1] + _signed(-k2, False)
            + PLANET_LETTERS[p2 - 1] + _signed(-k0, False))


def order_colour(q):
    """The colour of the resonances of order q in the atlas (an RGBA tuple).

    A discrete colour per order, from matplotlib's "tab10" cycle.
    """
    from matplotlib import colormaps
    return colormaps["tab10"](int(q) % 10)


def _axes(ax):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.figure().add_subplot()


def _strongest_first(rows):
    """The order of rows by strength: reliable rows first, each group strongest first."""
    not_reliable = ~rows["reliable"] if "reliable" in (rows.dtype.names or ()) \
        else _numpy.zeros(len(rows), dtype=bool)
    return _numpy.lexsort((-rows["drho"], not_reliable))


def atlas(result, label_top=10, ax=None):
    """The atlas of a survey: the strength drho of each resonance against its location.

    result is the array tbres.survey() returns (or rows of it). One marker per
    resonance at (a, drho), drho on a logarithmic axis; its colour gives the
    order q (a legend per order) and its shape the planet pair (a legend per
    pair); the label_top strongest are labelled in the usual notation
    (notation(): "5J−2S−2"), the reliable ones first as `tbres survey --top`
    ranks them (a row whose grid does not resolve a close approach to a
    planet can show a strength far too large). Resonances whose drho is not
    above 0 have no place on the logarithmic axis and are left out.

    Returns the Axes.
    """
    ax = _axes(ax)
    from matplotlib.lines import Line2D

    rows = result[result["drho"] > 0]
    pairs = sorted({(int(p1), int(p2)) for p1, p2 in zip(rows["p1"], rows["p2"])})
    orders = sorted({int(q) for q in rows["q"]})
    for pair_index, (p1, p2) in enumerate(pairs):
        marker = _PAIR_MARKERS[pair_index % len(_PAIR_MARKERS)]
        for q in orders:
            chosen = rows[(rows["p1"] == p1) & (rows["p2"] == p2) & (rows["q"] == q)]
            if len(chosen):
                ax.scatter(chosen["a"], chosen["drho"], marker=marker, color=order_colour(q),
                           edgecolors="none", s=28, zorder=2)
    for row in rows[_strongest_first(rows)][:max(int(label_top), 0)]:
        ax.annotate(notation(row["k0"], row["k1"], row["k2"], row["p1"], row["p2"]),
                    (row["a"], row["drho"]), xytext=(3, 4), textcoords="offset points",
                    fontsize=8, zorder=3)
    ax.set_yscale("log")
    ax.set_xlabel("semi-major axis a (au)")
    ax.set_ylabel("strength \N{GREEK CAPITAL LETTER DELTA}\N{GREEK SMALL LETTER RHO}")

    order_handles = [Line2D([], [], linestyle="none", marker="o", color=order_colour(q),
                            label=f"q = {q}") for q in orders]
    pair_handles = [Line2D([], [], linestyle="none", color="0.35",
                           marker=_PAIR_MARKERS[j % len(_PAIR_MARKERS)],
                           label=f"{PLANET_LETTERS[p1 - 1]}\N{EN DASH}{PLANET_LETTERS[p2 - 1]}")
                    for j, (p1, p2) in enumerate(pairs)]
    if order_handles:
        orders_legend = ax.legend(handles=order_handles, title="order", loc="upper left",
                                  fontsize=8, title_fontsize=8)
        ax.add_artist(orders_legend)
        ax.legend(handles=pair_handles, title="planets", loc="upper right", fontsize=8,
                  title_fontsize=8)
    return ax


def _samples(result):
    """sigma (degrees) and rho of a Strength or of a survey row with rho."""
    rho = _numpy.asarray(result["rho"], dtype=float)
    if rho.ndim != 1 or len(rho) == 0:
        raise ValueError("rho: one resonance's samples are needed (a Strength or one survey "
                         "row with rho=True)")
    sigma = _numpy.arange(len(rho)) * 360.0 / len(rho)
    return sigma, rho


def rho(result, ax=None):
    """rho(sigma) of one resonance, with its minima and maxima marked.

    result is a Strength (tbres.strength()) or one row of a survey made with
    rho=True. The samples are joined around the circle (sigma = 360 is sigma
    = 0 again); local minima are marked with downward triangles, local maxima
    with upward ones, where the parabola through each and its neighbours
    turns (tbres.extremes()).

    Returns the Axes.
    """
    ax = _axes(ax)
    sigma, values = _samples(result)
    ax.plot(_numpy.append(sigma, 360.0), _numpy.append(values, values[0]), color="0.2",
            linewidth=1.2, marker=".", markersize=4, zorder=1)
    from . import extremes
    minima, maxima = extremes(values)
    # Not clipped, so that an extreme at sigma = 0 shows whole.
    ax.scatter(minima[:, 0], minima[:, 1], marker="v", s=60, color="tab:blue", zorder=2,
               clip_on=False, label="minima")
    ax.scatter(maxima[:, 0], maxima[:, 1], marker="^", s=60, color="tab:red", zorder=2,
               clip_on=False, label="maxima")
    ax.set_xlim(0.0, 360.0)
    ax.set_xticks(_numpy.arange(0.0, 361.0, 60.0))
    ax.set_xlabel("critical angle \N{GREEK SMALL LETTER SIGMA} (degrees)")
    ax.set_ylabel("\N{GREEK SMALL LETTER RHO}(\N{GREEK SMALL LETTER SIGMA})")
    ax.set_title(notation(*(result[name] for name in ("k0", "k1", "k2", "p1", "p2"))),
                 fontsize=10)
    ax.legend(fontsize=8)
    return ax


from .plot_map import map  # noqa: E402  (in a file of its own, read_map beside it)
