"""The figure of a verification: which particles of the grid librate, and sigma(t) of one."""

import numpy as _numpy

__all__ = ["verify", "angle"]

# Librating and circulating particles, told apart in any colour vision.
_LIBRATING_COLOUR = "#1b7837"
_CIRCULATING_COLOUR = "#bdbdbd"
_SIGMA_LABEL = "critical angle \N{GREEK SMALL LETTER SIGMA} (degrees)"


def _decimals(resolution):
    """Decimals enough to tell apart values `resolution` apart (au): 6 for
    a grid with points 1e-5 au apart, 9 for one 3e-8 au apart."""
    if not resolution > 0 or not _numpy.isfinite(resolution):
        return 6
    return max(0, int(_numpy.ceil(-_numpy.log10(resolution))) + 1)


def _grid_resolution(particles, summary):
    """The distance between neighbouring starting a of the grid (au), or a
    tenth of its half-width for a grid of one a."""
    starts = _numpy.unique(particles["a0"])
    if len(starts) > 1:
        return float(_numpy.min(_numpy.diff(starts)))
    return float(summary["a_span"]) / 10.0


def _title(verification):
    """The resonance, its pair, the orbit and the planet model of a verification."""
    from . import _tbres
    given = {name: verification._keywords.get(name)
             for name in ("pair", "k", "e", "inc", "argper", "system", "add_planet")}
    label, p1_name, p2_name = _tbres.resonance_names(given)
    model = verification._keywords.get("planet_model") or "circular"
    return (f"{label.replace('-', chr(0x2212))} ({p1_name}\N{EN DASH}{p2_name}), "
            f"e = {given['e']:g}, i = {given['inc']:g}\N{DEGREE SIGN}, "
            f"\N{GREEK SMALL LETTER OMEGA} = {given['argper']:g}\N{DEGREE SIGN}; "
            f"{model} planets")


def _shown_particle(particles):
    """The librating particle of smallest amplitude, else the middle one."""
    librating = _numpy.flatnonzero(particles["librating"])
    if librating.size == 0:
        return len(particles) // 2
    return int(librating[_numpy.argmin(particles["amplitude"][librating])])


def _grid_map(ax, verification):
    particles, summary = verification
    location = summary["location"]
    decimals = _decimals(_grid_resolution(particles, summary))
    librating = particles["librating"]
    for chosen, colour, label in ((True, _LIBRATING_COLOUR, "librating"),
                                  (False, _CIRCULATING_COLOUR, "circulating")):
        rows = particles[librating == chosen]
        ax.scatter(rows["a0"] - location, rows["sigma0"], c=colour, marker="s", s=30,
                   edgecolors="black", linewidths=0.3, label=f"{label} ({len(rows)})")
    if summary["librating_particles"] > 0:
        ax.axvline(summary["centre_a"] - location, color=_LIBRATING_COLOUR, linestyle="--",
                   linewidth=0.8, label="mean a of the librating")
    ax.set_xlabel(f"starting a \N{MINUS SIGN} location (au), location {location:.{decimals}f} au")
    ax.set_ylabel("starting " + _SIGMA_LABEL)
    ax.set_ylim(-15, 375)
    ax.set_yticks(_numpy.arange(0.0, 361.0, 60.0))
    ax.legend(loc="lower center", bbox_to_anchor=(0.5, 1.0), ncol=3, fontsize=8, frameon=False)


def _angle_panel(ax, verification, particle):
    particles, summary = verification
    row = particles[particle]
    decimals = _decimals(_grid_resolution(particles, summary))
    years, sigma = verification.angle(particle)
    # The angle is judged filtered over bins of the run's own length (20
    # years times the run's time scale): the spacing of the filtered times.
    means = (f"{years[1] - years[0]:.3g}-year means" if len(years) > 1 else "filtered")
    # A libration is drawn within half a turn of its centre, so that one
    # about 0 degrees does not break at the axis's ends.
    low = row["centre"] - 180.0 if row["librating"] else 0.0
    sigma = low + _numpy.mod(sigma - low, 360.0)
    ax.plot(years, sigma, ".", markersize=2,
            color=_LIBRATING_COLOUR if row["librating"] else "black")
    ax.set_xlabel("time t (years)")
    ax.set_ylabel(f"{_SIGMA_LABEL}, {means}")
    ax.set_ylim(low, low + 360.0)
    ax.set_yticks(_numpy.arange(_numpy.ceil(low / 60.0) * 60.0, low + 360.1, 60.0))
    verdict = (f"librates about {row['centre']:.1f}\N{DEGREE SIGN}, amplitude "
               f"{row['amplitude']:.1f}\N{DEGREE SIGN}" if row["librating"] else "circulates")
    ax.set_title(f"a0 = {row['a0']:.{decimals}f} au, \N{GREEK SMALL LETTER SIGMA}0 = "
                 f"{row['sigma0']:g}\N{DEGREE SIGN}: {verdict}", fontsize=10)


def verify(result, ax=None):
    """A verification (tbres.verify()) in two panels.

    Left: the grid's particles at their starting a (less the resonance's
    location, au) and starting sigma (degrees), green where the critical
    angle librates and grey where it circulates, the librating particles'
    mean a dashed. Right: sigma(t) of the librating particle of smallest
    amplitude (the middle particle when none librates), as its verdict saw
    it, filtered over bins of 20 years times the run's time scale (the
    label gives the bins' length); that particle is integrated again. The
    figure's title names the resonance, its pair, the orbit and the planet
    model; a and a0 are written with the decimals the grid's spacing needs.

    ax is a pair of matplotlib Axes (default: a new figure's two). Returns
    the pair.
    """
    particles = result.particles
    if ax is None:
        import matplotlib.pyplot as plt
        figure, ax = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
    grid_ax, angle_ax = ax
    _grid_map(grid_ax, result)
    _angle_panel(angle_ax, result, _shown_particle(particles))
    grid_ax.figure.suptitle(_title(result), fontsize=11)
    return grid_ax, angle_ax


def angle(result, i, axes=None):
    """Row i of bodies(..., verify=True, angles=True) in two panels: the
    body's filtered critical angle sigma(t) above, its mean a(t) below,
    over the body's run from its epoch, with the row's verdict in the
    title. axes: two matplotlib axes, or None for a new figure. Returns the
    two axes."""
    import matplotlib.pyplot as plt

    from .plot import notation

    row = result[i]
    t, sigma, a = result.angle(i)
    if axes is None:
        _, axes = plt.subplots(2, 1, sharex=True, figsize=(7.0, 5.5), layout="constrained")
    sigma_ax, a_ax = axes
    librating = bool(row["nbody_librating"])
    low = row["nbody_centre"] - 180.0 if librating else 0.0
    sigma_ax.plot(t, low + _numpy.mod(sigma - low, 360.0), ".", markersize=2,
                  color=_LIBRATING_COLOUR if librating else "black")
    sigma_ax.set_ylabel(_SIGMA_LABEL)
    sigma_ax.set_ylim(low, low + 360.0)
    sigma_ax.set_yticks(_numpy.arange(_numpy.ceil(low / 60.0) * 60.0, low + 360.1, 60.0))
    a_ax.plot(t, a, "-", linewidth=0.8, color="black")
    a_ax.axhline(row["a"], color=_LIBRATING_COLOUR, linestyle="--", linewidth=0.8,
                 label="the resonance's location")
    a_ax.set_ylabel("mean a (au)")
    a_ax.set_xlabel("time from the body's epoch (years)")
    a_ax.legend(fontsize=8)
    kind = str(row["nbody_kind"])
    verdict = (f"librates about {row['nbody_centre']:.1f}\N{DEGREE SIGN}" if librating
               else kind) + f", trust {row['nbody_trust']}"
    sigma_ax.set_title(f"{row['body']}: "
                       + notation(*(row[name] for name in ("k0", "k1", "k2", "p1", "p2")))
                       + f": {verdict}", fontsize=10)
    return sigma_ax, a_ax
