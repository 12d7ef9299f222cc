"""Figures of tbres results, drawn with matplotlib (imported when a figure is drawn).

    atlas(result)   strength against location, one marker per resonance
    rho(result)     rho(sigma) of one resonance, its minima and maxima marked
    map(result)     the strength over (e, inc) of a `tbres map` run, as a heat map
    verify(result)  a verification's grid coloured by libration, and sigma(t)
    angle(result, i)  a body's sigma(t) and mean a(t) of bodies(..., angles=True)

Each takes an optional matplotlib Axes `ax` (default: a new figure's) and
returns the Axes drawn on. Every axis and colour bar names its quantity and
unit; drho and rho are in the units of the method's formula (docs/manual/method.md).
"""

import re as _re

import numpy as _numpy

__all__ = ["atlas", "rho", "map", "verify", "angle", "notation", "orbit_text", "order_colour", "pair_marker",
           "PLANET_LETTERS", "STRENGTH_LABEL", "RHO_LABEL"]

# The symbols of the planets 1 to 8 in the literature's notation of resonances.
PLANET_LETTERS = ("Me", "V", "E", "M", "J", "S", "U", "N")

# The labels of the strength and of rho(sigma), with their unit.
STRENGTH_LABEL = ("strength \N{GREEK CAPITAL LETTER DELTA}\N{GREEK SMALL LETTER RHO} "
                  "(M$_J^2$ day$^2$/au)")
RHO_LABEL = "\N{GREEK SMALL LETTER RHO}(\N{GREEK SMALL LETTER SIGMA}) (M$_J^2$ day$^2$/au)"

# The sign of negative coefficients in labels: the true minus sign.
_MINUS = "\N{MINUS SIGN}"

# One filled marker per planet pair, in the order of the pairs: 28 shapes,
# one for each pair of the eight planets, told apart at a marker's size. A
# tuple is matplotlib's (sides, style, angle) of a polygon (style 0) or a
# star (1); a name is one of _PATH_MARKERS.
_PAIR_MARKERS = ("o", "s", "^", "D", "v", "P", "X", "*", "<", ">", "p", "h", "d",
                 (4, 1, 0), (6, 1, 0), (3, 1, 0), (5, 0, 180), (8, 1, 0), (3, 1, 180),
                 (5, 1, 180), "wide", "tall", "half-up", "half-down", "bowtie", "hourglass",
                 "trapezoid", "$\\spadesuit$")

# Outlines of the markers that matplotlib has no name for, in a unit square.
_PATH_MARKERS = {
    "wide": [(-1, -0.45), (1, -0.45), (1, 0.45), (-1, 0.45)],
    "tall": [(-0.45, -1), (0.45, -1), (0.45, 1), (-0.45, 1)],
    "bowtie": [(-1, -1), (0, 0), (-1, 1), (1, -1), (0, 0), (1, 1)],
    "hourglass": [(-1, -1), (1, -1), (0, 0), (1, 1), (-1, 1), (0, 0)],
    "trapezoid": [(-1, -0.7), (1, -0.7), (0.5, 0.7), (-0.5, 0.7)],
}

# Where a label may go around its point, in points: nearest first, then
# farther out with a line back to the point.
_LABEL_DISTANCES = (3.5, 11.0, 20.0)
_LABEL_DIRECTIONS = ((1, 1), (1, -1), (-1, 1), (-1, -1), (1, 0), (-1, 0), (0, 1), (0, -1))


def _typeset(label):
    """A label of the csv ("5J-2S-2") as a figure prints it, with the minus sign U+2212."""
    return str(label).replace("-", _MINUS)


def notation(k0, k1, k2, p1, p2, system=None, add_planet=None):
    """The literature's name of the resonance k0*n + k1*n1 + k2*n2 = 0 with planets p1, p2.

    The label column of the outputs, as a figure prints it: the relation
    written -k1*P1 - k2*P2 - k0 = 0 with the planets' symbols (Me V E M J S
    U N; another system's companions by name), every coefficient shown and
    negative ones with the minus sign U+2212:
      (2, -5, 2) with Jupiter-Saturn -> "5J−2S−2"
      (1, -2, -1) with Jupiter-Saturn -> "2J+1S−1"
    """
    from . import _tbres
    return _typeset(_tbres.resonance_label(dict(system=system, add_planet=add_planet),
                                           int(p1), int(p2), int(k0), int(k1), int(k2)))


def _fields(row):
    """The field names of a row of a result, or of a Strength."""
    dtype = getattr(row, "dtype", None)
    return (dtype.names or ()) if dtype is not None else tuple(getattr(row, "fields", ()))


def _label(row):
    """The label of a row of a result (or of a Strength), as a figure prints it."""
    if "label" in _fields(row):
        return _typeset(row["label"])
    return notation(*(row[name] for name in ("k0", "k1", "k2", "p1", "p2")))


def _pair_text(row):
    """"Jupiter–Saturn": the names of a row's planets."""
    if "p1_name" in _fields(row):
        return f"{row['p1_name']}\N{EN DASH}{row['p2_name']}"
    return (f"{PLANET_LETTERS[int(row['p1']) - 1]}\N{EN DASH}"
            f"{PLANET_LETTERS[int(row['p2']) - 1]}")


def _pair_symbols(row):
    """"J–S": the symbols of a row's planets, as its label writes them."""
    if "label" in _fields(row):
        first, second = (symbol.strip("{}") for symbol in
                         _re.findall(r"\{[^}]*\}|[A-Za-z]+", str(row["label"])))
        return f"{first}\N{EN DASH}{second}"
    return (f"{PLANET_LETTERS[int(row['p1']) - 1]}\N{EN DASH}"
            f"{PLANET_LETTERS[int(row['p2']) - 1]}")


def _shared_orbit_text(rows):
    """", e = 0.1, i = 5°, ω = 0°" when every row has that orbit, else ""."""
    if not len(rows) or not all(len(_numpy.unique(rows[name])) == 1
                                for name in ("e", "inc", "argper")):
        return ""
    first = rows[0]
    return (f", e = {first['e']:g}, i = {first['inc']:g}\N{DEGREE SIGN}, "
            f"\N{GREEK SMALL LETTER OMEGA} = {first['argper']:g}\N{DEGREE SIGN}")


def order_colour(q):
    """The colour of the resonances of order q in the atlas (an RGBA tuple).

    A discrete colour per order, from matplotlib's "tab10" cycle.
    """
    from matplotlib import colormaps
    return colormaps["tab10"](int(q) % 10)


def pair_marker(index):
    """The marker of the index-th planet pair of an atlas (from 0): 28 distinct shapes."""
    marker = _PAIR_MARKERS[index % len(_PAIR_MARKERS)]
    if marker in ("half-up", "half-down"):
        from matplotlib.path import Path
        half = Path.unit_circle_righthalf()
        angle = 90 if marker == "half-up" else -90
        from matplotlib.transforms import Affine2D
        return half.transformed(Affine2D().rotate_deg(angle))
    if marker in _PATH_MARKERS:
        from matplotlib.path import Path
        outline = _PATH_MARKERS[marker]
        return Path([*outline, outline[0]], closed=True)
    return marker


def _axes(ax):
    """The Axes given, or those of a new figure laid out by matplotlib's
    constrained layout, so that labels, titles, colour bars and legends
    outside the axes stay inside the figure."""
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.figure(layout="constrained").add_subplot()


def _strongest_first(rows):
    """The order of rows by strength: reliable rows first, each group strongest first."""
    not_reliable = ~rows["reliable"] if "reliable" in (rows.dtype.names or ()) \
        else _numpy.zeros(len(rows), dtype=bool)
    return _numpy.lexsort((-rows["drho"], not_reliable))


def _reliable(rows):
    if "reliable" in (rows.dtype.names or ()):
        return rows["reliable"].astype(bool)
    return _numpy.ones(len(rows), dtype=bool)


def _label_placer():
    """An artist that, at every drawing, puts the atlas's labels where they fit."""
    from matplotlib.artist import Artist

    class LabelPlacer(Artist):
        """Places each label, strongest first, at the nearest of a few places
        around its point where it overlaps no label placed before it nor a
        labelled point, and lies inside the axes, a place that covers no
        other point of the atlas first; a label that fits nowhere is not
        drawn. Done at drawing time, so that it holds for the size the figure
        has when it is drawn or saved."""

        def __init__(self, labels, points):
            super().__init__()
            self.labels = labels
            self.points = points

        def draw(self, renderer):
            ax = self.axes
            inside = ax.get_window_extent(renderer)
            radius = renderer.points_to_pixels(3.0)
            placed = []
            for label in self.labels:
                x, y = ax.transData.transform(label.xy)
                placed.append(_box(x - radius, y - radius, x + radius, y + radius))
            points = ax.transData.transform(self.points) if len(self.points) else \
                _numpy.zeros((0, 2))
            for label in self.labels:
                label.set_visible(_place(label, renderer, inside, placed, points))

    return LabelPlacer


def _box(x0, y0, x1, y1):
    from matplotlib.transforms import Bbox
    return Bbox([[x0, y0], [x1, y1]])


def _covers(box, points):
    return bool(_numpy.any((points[:, 0] > box.x0) & (points[:, 0] < box.x1)
                           & (points[:, 1] > box.y0) & (points[:, 1] < box.y1)))


def _place(label, renderer, inside, placed, points):
    """Puts the label at the first place that fits; whether one did."""
    from matplotlib.text import Text
    for avoid_points in (True, False):
        for distance in _LABEL_DISTANCES:
            for dx, dy in _LABEL_DIRECTIONS:
                label.xyann = (dx * distance, dy * distance)
                label.set_horizontalalignment({1: "left", -1: "right", 0: "center"}[dx])
                label.set_verticalalignment({1: "bottom", -1: "top", 0: "center"}[dy])
                label.arrow_patch.set_visible(distance > _LABEL_DISTANCES[0])
                label.set_visible(True)
                # The text's own box: an annotation's would hold its line too.
                label.update_positions(renderer)
                box = Text.get_window_extent(label, renderer)
                fits = (box.x0 >= inside.x0 and box.x1 <= inside.x1 and box.y0 >= inside.y0
                        and box.y1 <= inside.y1)
                if fits and not any(box.overlaps(other) for other in placed) and not (
                        avoid_points and _covers(box, points)):
                    placed.append(box)
                    return True
    return False


# The marker of every two-body resonance, whatever its planet (its label
# names the planet), and the shade of its zone.
TWO_BODY_MARKER = "*"
_ZONE_ALPHA = 0.12


def _legend(ax, orders, pairs, hollow, two_body=False, zones=False):
    """One legend outside the axes, on the right: the orders' colours, the
    hollow marker of rows not reliable, the pairs' shapes (pairs maps
    each (p1, p2) to its symbols, "J–S") and, with two-body rows, their
    marker and zones, each group under its heading."""
    from matplotlib.patches import Patch
    from matplotlib.lines import Line2D

    def heading(text):
        return Line2D([], [], linestyle="none", marker="none", label=text)

    handles = [heading("order")]
    handles += [Line2D([], [], linestyle="none", marker="o", color=order_colour(q),
                       label=f"q = {q}") for q in orders]
    if hollow:
        handles.append(Line2D([], [], linestyle="none", marker="o", color="0.35",
                              markerfacecolor="none", label="not reliable"))
    handles.append(heading("planets"))
    handles += [Line2D([], [], linestyle="none", color="0.35", marker=pair_marker(j), label=name)
                for j, name in enumerate(pairs.values())]
    if two_body:
        handles.append(heading("two-body"))
        handles.append(Line2D([], [], linestyle="none", color="0.35", marker=TWO_BODY_MARKER,
                              markersize=10, label="resonance"))
        if zones:
            handles.append(Patch(color="0.35", alpha=3 * _ZONE_ALPHA, label="zone"))
    legend = ax.legend(handles=handles, loc="upper left", bbox_to_anchor=(1.01, 1.0),
                       borderaxespad=0.0, fontsize=8, handletextpad=0.4,
                       ncol=1 if len(handles) <= 22 else 2)
    for text in legend.get_texts():
        if text.get_text() in ("order", "planets", "two-body"):
            text.set_fontweight("bold")
    return legend


def atlas(result, label_top=10, ax=None):
    """The atlas of a survey: the strength drho of each resonance against its location.

    result is the array tbres.survey() returns (or rows of it, of many planet
    pairs). One marker per resonance at (a, drho), drho on a logarithmic
    axis; its colour gives the order q and its shape the planet pair (a
    distinct shape for each of the 28 pairs), in two legends outside the
    axes, on the right. A resonance whose grid does not resolve a close
    approach to a planet (reliable False: its strength can be far too large)
    is drawn hollow. The label_top strongest are labelled in the usual
    notation (notation(): "5J−2S−2"), the reliable ones first as
    `tbres survey --top` ranks them; each label is placed beside its point
    where it overlaps no other label and stays inside the axes, with a thin
    line back to its point when it had to move away, or left out when it
    fits nowhere (whatever the figure's size when it is drawn). Resonances
    whose drho is not above 0 have no place on the logarithmic axis and are
    left out.

    Two-body resonances (survey(kind="two-body" or "all") rows, p2 = 0) have
    a marker of their own, a star, coloured by their order, and are
    labelled by the literature's ratio ("3:2 Jupiter"); when the result has
    the forecast (survey(forecast=True)), each one's zone, its location plus
    and minus half the forecast width, is shaded across the axes in its
    order's colour.

    Returns the Axes.
    """
    ax = _axes(ax)
    rows = result[result["drho"] > 0]
    reliable = _reliable(rows)
    one_planet = rows["p2"] == 0
    zones = "forecast_width" in _fields(rows)
    for row in rows[one_planet]:
        if zones and _numpy.isfinite(row["forecast_width"]):
            half = 0.5 * row["forecast_width"]
            ax.axvspan(row["a"] - half, row["a"] + half, color=order_colour(int(row["q"])),
                       alpha=_ZONE_ALPHA, linewidth=0, zorder=0)
    for q in sorted({int(q) for q in rows[one_planet]["q"]}):
        for solid in (True, False):
            chosen = rows[one_planet & (rows["q"] == q) & (reliable == solid)]
            if len(chosen):
                colour = order_colour(q)
                ax.scatter(chosen["a"], chosen["drho"], marker=TWO_BODY_MARKER, s=110, zorder=2,
                           facecolors=colour if solid else "none", edgecolors=colour,
                           linewidths=0 if solid else 1.0)
    three_body = rows[~one_planet]
    ordered = three_body[_numpy.lexsort((three_body["p2"], three_body["p1"]))]
    pairs = {(int(row["p1"]), int(row["p2"])): _pair_symbols(row) for row in ordered}
    names = {(int(row["p1"]), int(row["p2"])): _pair_text(row) for row in ordered}
    orders = sorted({int(q) for q in rows["q"]})
    for pair_index, (p1, p2) in enumerate(pairs):
        marker = pair_marker(pair_index)
        for q in orders:
            of_pair = (rows["p1"] == p1) & (rows["p2"] == p2) & (rows["q"] == q) & ~one_planet
            for solid in (True, False):
                chosen = rows[of_pair & (reliable == solid)]
                if len(chosen):
                    colour = order_colour(q)
                    ax.scatter(chosen["a"], chosen["drho"], marker=marker, s=30, zorder=2,
                               facecolors=colour if solid else "none", edgecolors=colour,
                               linewidths=0 if solid else 1.0)
    ax.set_yscale("log")
    ax.set_xlabel("semi-major axis a (au)")
    ax.set_ylabel(STRENGTH_LABEL)
    labels = [ax.annotate(_label(row), (row["a"], row["drho"]), xytext=(3.5, 3.5), textcoords="offset points",
                          fontsize=8, zorder=3,
                          arrowprops=dict(arrowstyle="-", color="0.45", linewidth=0.6,
                                          shrinkA=0, shrinkB=3))
              for row in rows[_strongest_first(rows)][:max(int(label_top), 0)]]
    placer = _label_placer()(labels, _numpy.column_stack([rows["a"], rows["drho"]]))
    placer.set_zorder(2.9)
    ax.add_artist(placer)
    if len(rows):
        _legend(ax, orders, pairs, not reliable.all(), one_planet.any(), zones)
        title = ", ".join(names.values()) if len(names) <= 3 else f"{len(names)} planet pairs"
        if one_planet.any():
            title = (title + " and " if names else "") + "two-body"
        ax.set_title(title + " resonances" + _shared_orbit_text(rows), fontsize=10)
    return ax


def _samples(result):
    """sigma (degrees) and rho of a Strength or of a survey row with rho."""
    rho = _numpy.asarray(result["rho"], dtype=float)
    if rho.ndim != 1 or len(rho) == 0:
        raise ValueError("rho: one resonance's samples are needed (a Strength or one survey "
                         "row with rho=True)")
    sigma = _numpy.arange(len(rho)) * 360.0 / len(rho)
    return sigma, rho


def orbit_text(result):
    """The orbit of a strength as a title shows it: "a = 3.07983 au, e = 0.1, i = 5°, ω = 0°"."""
    return (f"a = {result['a']:.6g} au, e = {result['e']:g}, i = {result['inc']:g}\N{DEGREE SIGN}, "
            f"\N{GREEK SMALL LETTER OMEGA} = {result['argper']:g}\N{DEGREE SIGN}")


def rho(result, ax=None):
    """rho(sigma) of one resonance, with its minima and maxima marked.

    result is a Strength (tbres.strength()) or one row of a survey made with
    rho=True. The samples are joined around the circle (sigma = 360 is sigma
    = 0 again); local minima are marked with downward triangles, local maxima
    with upward ones, where the parabola through each and its neighbours
    turns (tbres.extremes()). The title names the resonance and the orbit
    (a, e, i, omega).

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
    ax.set_ylabel(RHO_LABEL)
    ax.set_title(f"{_label(result)} ({_pair_text(result)})\n{orbit_text(result)}", fontsize=10)
    ax.legend(fontsize=8)
    return ax


from .plot_map import map  # noqa: E402  (in a file of its own, read_map beside it)
from .plot_verify import angle, verify  # noqa: E402
