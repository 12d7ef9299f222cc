"""The heat map of a strength map: drho over (e, inc), from `tbres map`'s output."""

import os as _os

import numpy as _numpy

__all__ = ["map", "read_map"]

_GRID = ("grid_e", "grid_inc", "grid_argper")
_RESONANCE = ("k0", "k1", "k2", "p1", "p2")

# The logarithmic colour scale spans six decades below the largest drho: a
# circular planar orbit's drho of order 1e-16 (a zero computed) would
# otherwise take most of the scale.
_LOG_RANGE = 1e-6


def read_map(path):
    """The rows of a csv file written by `tbres map`, as a numpy structured array.

    The "# " lines are passed over; the columns are the file's (grid_e,
    grid_inc, grid_argper, then the survey's), every number read back to the
    bits written.
    """
    with open(path, encoding="utf-8") as text:
        # genfromtxt would take the first "# " line for the header.
        lines = [line for line in text if not line.startswith("#")]
    rows = _numpy.genfromtxt(lines, delimiter=",", names=True, dtype=None, encoding="utf-8")
    return _numpy.atleast_1d(rows)


def _one_resonance(rows, resonance):
    keys = sorted({tuple(int(row[name]) for name in _RESONANCE) for row in rows})
    if resonance is None:
        if len(keys) != 1:
            raise ValueError(f"resonance: the map holds {len(keys)} resonances; pick one with "
                             "resonance=(k0, k1, k2, p1, p2), one of " + _listed(keys))
        return rows
    wanted = tuple(int(k) for k in resonance)
    if len(wanted) != 5:
        raise ValueError(f"resonance: {resonance!r} is not (k0, k1, k2, p1, p2)")
    chosen = rows[_numpy.all([rows[name] == k for name, k in zip(_RESONANCE, wanted)], axis=0)]
    if len(chosen) == 0:
        raise ValueError(f"resonance: {wanted} is not in the map; it holds " + _listed(keys))
    return chosen


def _listed(keys):
    return ", ".join(str(key) for key in keys)


def _one_argper(rows, argper):
    values = _numpy.unique(rows["grid_argper"])
    if argper is None:
        if len(values) != 1:
            raise ValueError(f"argper: the map has {len(values)} arguments of perihelion; pick "
                             "one with argper=")
        return rows
    chosen = rows[rows["grid_argper"] == float(argper)]
    if len(chosen) == 0:
        raise ValueError(f"argper: {argper!r} is not a point of the map; it has "
                         + ", ".join(str(v) for v in values))
    return chosen


def _grid(rows):
    """The e and inc values of the rows and drho on the (inc, e) grid (NaN where missing)."""
    e = _numpy.unique(rows["grid_e"])
    inc = _numpy.unique(rows["grid_inc"])
    drho = _numpy.full((len(inc), len(e)), _numpy.nan)
    drho[_numpy.searchsorted(inc, rows["grid_inc"]), _numpy.searchsorted(e, rows["grid_e"])] = \
        rows["drho"]
    return e, inc, drho


def _edges(centres):
    """Cell edges around grid values: halfway between neighbours, half a step beyond the ends."""
    if len(centres) == 1:
        return _numpy.array([centres[0] - 0.5, centres[0] + 0.5])
    middle = (centres[1:] + centres[:-1]) / 2
    return _numpy.concatenate(([2 * centres[0] - middle[0]], middle,
                               [2 * centres[-1] - middle[-1]]))


def _end_at_the_grid(ax, e, inc):
    """Axes that end at the grid's first and last points (a cell is centred on
    its point, so the outer half cells are cut); an axis of one point keeps
    its one cell."""
    if len(e) > 1:
        ax.set_xlim(e[0], e[-1])
    if len(inc) > 1:
        ax.set_ylim(inc[0], inc[-1])


def map(result, resonance=None, argper=None, log=True, ax=None):
    """drho over (e, inc) as a heat map, one cell per grid point.

    result is the path of a csv file of `tbres map` or its rows (read_map(),
    or a structured array with the fields grid_e, grid_inc, grid_argper,
    k0, k1, k2, p1, p2 and drho). A map of a survey holds several
    resonances: resonance=(k0, k1, k2, p1, p2) picks one; a grid of several
    arguments of perihelion needs argper= to pick one. Colours are on a
    logarithmic scale of six decades below the largest drho, smaller values
    in the lowest colour (log=False for a linear scale); a point whose drho
    is not above 0 is left blank on the logarithmic scale. The colour bar is
    labelled with its unit, the title names the resonance (notation()) and
    the argument of perihelion; the axes end at the grid's first and last
    points.

    Returns the Axes; its QuadMesh holds drho with inc along rows, e along
    columns.
    """
    from matplotlib import colors

    from .plot import STRENGTH_LABEL, _axes, _label, _pair_text

    rows = read_map(result) if isinstance(result, (str, _os.PathLike)) else _numpy.asarray(result)
    rows = _one_argper(_one_resonance(rows, resonance), argper)
    e, inc, drho = _grid(rows)
    ax = _axes(ax)
    norm = None
    extend = "neither"
    if log:
        drho = _numpy.where(drho > 0, drho, _numpy.nan)
        if _numpy.any(_numpy.isfinite(drho)):
            top = _numpy.nanmax(drho)
            floor = max(_numpy.nanmin(drho), top * _LOG_RANGE)
            extend = "min" if floor > _numpy.nanmin(drho) else "neither"
            norm = colors.LogNorm(vmin=floor, vmax=top, clip=False)
    mesh = ax.pcolormesh(_edges(e), _edges(inc), _numpy.ma.masked_invalid(drho), norm=norm,
                         cmap="viridis", shading="flat")
    ax.figure.colorbar(mesh, ax=ax, extend=extend, label=STRENGTH_LABEL)
    _end_at_the_grid(ax, e, inc)
    ax.set_xlabel("eccentricity e")
    ax.set_ylabel("inclination i (degrees)")
    first = rows[0]
    ax.set_title(f"{_label(first)} ({_pair_text(first)}), "
                 f"\N{GREEK SMALL LETTER OMEGA} = {first['grid_argper']:g}\N{DEGREE SIGN}",
                 fontsize=10)
    return ax
