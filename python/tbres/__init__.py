"""Three-body mean-motion resonances and their strengths.

A three-body resonance k0*n + k1*n1 + k2*n2 = 0 ties the mean motion n of a
small body to the mean motions n1, n2 of two planets P1 < P2 (k0 >= 1, k1 and
k2 not 0). tbres lists every such resonance inside an interval of semi-major
axis and measures its strength drho by averaging the planets' forces on the
body's orbit, with the numbers of the command-line tool bit for bit.

    planets()   the planet table
    search()    the resonances inside an interval
    survey()    the resonances inside an interval, each with its strength
    strength()  one resonance's strength: its rho(sigma) samples, or the
                strengths at many orbits (arrays of e, inc, argper)
    bodies()    the resonances near every body of a catalogue or a table
    map()       the strengths over a grid of e, inc and argper
    verify()    particles integrated about one resonance: which librate,
                about which centre, over what range of a
    to_pandas() a result as a pandas DataFrame
    plot        the atlas (strength against location), rho(sigma), maps and
                verifications

The keywords are those of the command line's options (--max-p is max_p),
with the same units: au and degrees. Planets are numbered 1 (Mercury) to 8
(Neptune) or named ("jupiter", in any case), or by the system given with
system= (system="jupiter": 1 Io to 4 Callisto). Every function but Strength's
returns the command line's columns as a numpy structured array, with the
bits the command line writes. Arguments outside what is allowed raise
ValueError naming the keyword, the value and what is allowed, as the
command line does (e: '1.5' is not allowed: an eccentricity in [0, 1)); a
value of the wrong type raises TypeError naming the type (e must be a real
number, not str).
"""

import os as _os
import warnings as _warnings
from collections.abc import Mapping as _Mapping

import numpy as _numpy

from . import _tbres
from . import plot

__version__ = _tbres.__version__

__all__ = ["planets", "search", "survey", "strength", "bodies", "map", "verify", "Verification",
           "BodyRows",
           "Strength", "extremes", "to_pandas", "plot"]

# What every computation takes, and what it means (the command line's
# --rho, --threads, --sigma-step, --samples and --convergence):
#   rho         add rho at sigma = 0, 10, ..., 350 degrees: a field of
#               (rows, 360 / sigma_step) reals (default False)
#   threads     threads to compute on, 1 to 4096, of which at most 4 per
#               processor this process may use are started (default None:
#               every processor this process may use)
#   sigma_step  step of the rho(sigma) samples, degrees; 360 must be a whole
#               multiple of it, 3 to 36000 samples (default 10)
#   samples     mean anomalies and first-planet longitudes averaged over,
#               36 to 2000; the cost grows as samples^2 (default 180)
#   convergence compute every strength again with twice the samples and add
#               drho_2n and convergence (default False)
#
# Every function takes the planetary system (the command line's --system and
# --add-planet):
#   system      a built-in system's name ("solar-system", the default,
#               "jupiter", "trappist-1"), the path of a system description
#               file (JSON), or a dict in that file's form:
#               {"name": ..., "central": {"name": ..., "mass": ...},
#                "companions": [{"name": ..., "a": ..., "mass": ...}, ...]}
#   add_planet  a companion added to it, (name, a in au, mass in solar
#               masses), or a list of them: [("Planet Nine", 500, 1.5e-5)]
# Planets are then numbered and named by that system: planets(system=...)
# lists them.
#
# The computation runs on several threads with the GIL released; Ctrl-C
# stops it within a second (KeyboardInterrupt) and leaves no thread
# computing.

_COLUMNS = """The columns, those of the command line's csv:
      n          number of the resonance in the search order, from 1
      a          semi-major axis the strength is evaluated at, au
      k0, k1, p1, k2, p2   the coefficients and the planets
      p, q       |k0| + |k1| + |k2| and |k0 + k1 + k2|
      e, inc, argper       the orbit (inc and argper in degrees)
      drho       the strength: half the range of the rho samples
      rho_mean   the mean of the rho samples
      sigma_min, sigma_max  sigma (degrees) of the global minimum and
                 maximum of rho(sigma), refined between the samples
      minima_count the number of local minima of rho(sigma)
      moid1, moid2 minimum distances (au) between the orbit and the orbits
                 of p1 and p2
      reliable   whether the grid resolves those close approaches (both at
                 least a * 2 pi / samples)
      drho_2n, convergence  with convergence=True: drho with twice the
                 samples, and |drho_2n - drho| / |drho_2n|
      rho        with rho=True: the samples, a (rows, 360 / sigma_step) field"""

_NBODY_COLUMNS = """
    With forecast=True, the resonant term's forecast of each row's
    libration (about one solar mass only; 1 to 3 strengths' cost each):
      forecast_centre  the centre (degrees) with the planets moving each
                       other, the motion real bodies feel
      forecast_width   the zone's full width in a (au), the same planets
      forecast_centre_circles, forecast_width_circles   with the planets on
                       fixed circles (verify()'s "circular" model)
    With verify=True (survey only), each row returned is verified as
    verify() verifies it, with its default a_span, and four fields more:
      nbody_librating  the number of particles that librate
      nbody_centre     their centre (degrees; nan when none librates)
      nbody_centre_a   the mean a of those particles (au)
      nbody_width      the width of the librating zone (au)"""


def _computation(rho, threads, sigma_step, samples, convergence):
    return dict(rho=rho, threads=threads, sigma_step=sigma_step, samples=samples,
                convergence=convergence)


def _pair_keyword(pair, pairs):
    """pair=, or the pairs= of earlier versions."""
    if pairs is None:
        return pair
    _warnings.warn("pairs= is now pair=, as the command line's --pair", DeprecationWarning,
                   stacklevel=3)
    if pair is not None:
        raise TypeError("pair and pairs are one keyword: give pair")
    return pairs


def planets(*, system=None, add_planet=None):
    """The planet table, as a numpy structured array: the Solar System's 8
    planets, or the companions of the system given (the system and
    add_planet keywords: see the package's help).

    Fields (the json output's "planets"):
      number       1 (Mercury) to 8 (Neptune), by distance from the Sun (in
                   another system 1 to its count, by increasing a)
      name         "Mercury" ... "Neptune"
      a            semi-major axis (orbit radius), au
      mass         mass, Jupiter masses
      mean_motion  from n^2 a^3 = M + m (M the central mass, 1 for the Sun, m
                   in solar masses), in units of k = 0.01720209895 rad/day,
                   so a massless body at a au about the Sun has a^-1.5
    """
    return _tbres.planets(dict(system=system, add_planet=add_planet))


def search(max_p, max_q, *, a_range, planets=None, pair=None, pairs=None, system=None,
           add_planet=None, kind=None):
    """Every three-body resonance inside an interval of semi-major axis.

    The resonances k0*n + k1*n1 + k2*n2 = 0 with one of the planet pairs whose
    nominal location lies inside a_range, multiples of a resonance with a
    smaller k0 left out, in the order found: by planet pair, then k0, k1, k2.
    No limit on their number.

    Parameters (give planets or pair):
      max_p     largest p = |k0| + |k1| + |k2|, 1 to 100 (the search visits
                about pairs x N x (2N+1)^2 combinations: 1e8 for 28 pairs at
                100, seconds)
      max_q     largest order q = |k0 + k1 + k2|, 0 to 300
      a_range   interval of semi-major axis (MIN, MAX), au, 0 < MIN < MAX
      planets   every pair of planets inside a range: (5, 6), (2, 7),
                "5-6" or "jupiter-saturn" (1 Mercury .. 8 Neptune)
      pair      exactly this planet pair, (5, 6) or "5,6", or these pairs:
                [(5, 6), ("uranus", "neptune")]
      system, add_planet   the planetary system, and companions added to it
                (see the package's help)
      kind      "three-body" (the default), "two-body" (k0 n + k1 n1 = 0 with
                each planet of the pairs, k0 and k1 ascending, multiples left
                out) or "all" (both, the three-body ones first)

    Returns a numpy structured array with one row per resonance and the fields
    k0, k1, p1, k2, p2, p, q and a (the nominal location, au); a two-body
    resonance has k2 = 0 and p2 = 0.

    Example: search(8, 4, planets="jupiter-saturn", a_range=(2.8, 3.0))
    gives (1, -2, -1) at 2.89936 au and (2, -5, 1) at 2.98619 au.
    """
    return _tbres.search(dict(max_p=max_p, max_q=max_q, planets=planets,
                              pair=_pair_keyword(pair, pairs), a_range=a_range, system=system,
                              add_planet=add_planet, kind=kind))


def survey(max_p, max_q, *, a_range, e, inc, argper, planets=None, pair=None, pairs=None,
           sort=None, top=None, rho=False, threads=None, sigma_step=10, samples=180,
           convergence=False, system=None, add_planet=None, forecast=False, verify=False,
           a_points=None, sigma_points=None, years=None, step=None, planet_model=None,
           kind=None):
    """Every resonance in an interval with its strength (`tbres survey`).

    The search of search(), then the strength of every resonance found, at
    its nominal location, for a small body of the orbit given.

    Parameters (give planets or pair):
      max_p, max_q, a_range, planets, pair, kind   as for search(); with
                  kind "two-body" or "all" the rows have the columns kind
                  ("three-body" or "two-body") and label ("3:2 Jupiter")
      e           eccentricity of the small body, in [0, 1)
      inc         inclination, degrees, from 0 to 180
      argper      argument of perihelion, degrees (beyond one turn either way,
                  its remainder by 360)
      sort        "location" or "strength" (default: the search order); by
                  strength the rows that are not reliable come after the
                  reliable ones, and a NaN strength last
      top         only the top strongest, ranked as sort="strength" ranks
                  them (listed by strength unless sort is given)
      rho, threads, sigma_step, samples, convergence   as for every
                  computation (see the package's help)
      system, add_planet   the planetary system, and companions added to
                  it (see the package's help)
      forecast    add the resonant term's forecast of each row's libration
                  (see the package's help)
      verify      verify every row returned (the top strongest with top)
      a_points, sigma_points, years, step, planet_model   with verify=True:
                  the verification's, as for verify()

    Returns a numpy structured array, one row per resonance in the search
    order (or as sorted). {columns}{nbody}

    Example: survey(8, 4, planets="jupiter-saturn", a_range=(2.8, 3.0),
    e=0.3, inc=35, argper=127)["drho"] -> [0.00133897, 0.00053257]
    """
    rows, _ = _tbres.run("survey", dict(
        max_p=max_p, max_q=max_q, planets=planets, pair=_pair_keyword(pair, pairs),
        a_range=a_range, e=e, inc=inc, argper=argper, sort=sort, top=top, system=system,
        add_planet=add_planet, forecast=forecast or None, verify=verify or None,
        a_points=a_points,
        sigma_points=sigma_points, years=years, step=step, planet_model=planet_model, kind=kind,
        **_computation(rho, threads, sigma_step, samples, convergence)))
    return rows


def strength(pair, k, *, e, inc, argper, a=None, rho=False, threads=None, sigma_step=10,
             samples=180, convergence=False, system=None, add_planet=None, forecast=False,
             kind=None):
    """The strength of one resonance (`tbres strength`), at one orbit or at many.

    Parameters:
      pair        the planet pair (P1, P2), P1 below P2: (5, 6),
                  ("jupiter", "saturn") or "5,6"; None when k is a label; or
                  one planet, 5 or "jupiter", for a two-body resonance
      k           the coefficients (K0, K1, K2) of k0 n + k1 n1 + k2 n2 = 0,
                  k0 at least 1, k1 and k2 not 0, none beyond 1000 in size
                  (the cost grows as |k2|): (1, -2, -1); or the literature's
                  label, which names the pair too: '4J-2S-1' is
                  4 n_J - 2 n_S - 1 n = 0, (1, -4, 2) with (5, 6); for a
                  two-body resonance k0 n + k1 n1 = 0 with one planet, (K0, K1)
                  or the ratio "A:B" of the body's mean motion to the
                  planet's: (1, -3) or "3:1"; (3, -2) or "2:3"
      kind        "all" gives a three-body resonance the column kind, which
                  a two-body one always has
      e           eccentricity of the small body, in [0, 1)
      inc         inclination, degrees, from 0 to 180
      argper      argument of perihelion, degrees (beyond one turn either way,
                  its remainder by 360)
      a           semi-major axis to evaluate at, au, above 0 and at most
                  1e100 (default None: the resonance's nominal location)
      rho, threads, sigma_step, samples, convergence   as for every
                  computation (see the package's help)
      system, add_planet   the planetary system, and companions added to
                  it (see the package's help)
      forecast    with numbers for the orbit: add the resonant term's
                  forecast of the libration (see the package's help)

    With numbers for e, inc, argper and a: a Strength, with drho, rho_mean,
    the sigma and rho arrays (whatever rho= says), the extremes (minima,
    maxima, sigma_min, sigma_max), the close approaches and the reliable
    flag, and the resonance and orbit.

    With arrays (or lists) for any of them, which numpy broadcasts against
    each other: one strength per orbit, computed in parallel, as a numpy
    structured array of the broadcast shape with the survey's columns (n
    numbering the orbits from 1 in C order). {columns}

    The numbers are the bits `tbres survey` and `tbres strength` give.

    Examples: strength((5, 6), (1, -2, -1), e=0.3, inc=35, argper=127).drho
    -> 0.0013389666695620582;
    strength((5, 6), (1, -2, -1), e=[0.1, 0.2, 0.3], inc=35, argper=127)["drho"]
    -> three strengths, the last that one.
    """
    keywords = dict(pair=pair, k=k, a=a, e=e, inc=inc, argper=argper, system=system,
                    add_planet=add_planet, kind=kind,
                    **_computation(rho, threads, sigma_step, samples, convergence))
    orbit = (e, inc, argper) if a is None else (e, inc, argper, a)
    if all(_numpy.ndim(value) == 0 for value in orbit):
        keywords["rho"] = True
        keywords["forecast"] = forecast or None
        rows, _ = _tbres.run("strength", keywords)
        return Strength(rows[0])
    shape = _numpy.broadcast_shapes(*(_numpy.shape(value) for value in orbit))
    return _tbres.strengths(keywords).reshape(shape)


def bodies(catalogue, *, window, max_p, max_q, planets=None, pair=None, top=None, rho=False,
           threads=None, sigma_step=10, samples=180, convergence=False, system=None,
           add_planet=None, verify=False, years=None, step=None, kind=None, angles=False,
           window_on=None):
    """The resonances near every body of a catalogue (`tbres bodies`).

    For each body: the resonances whose location lies within window au of
    the body's semi-major axis a, with the strength at the body's own e, inc
    and argper, strongest first (reliable rows first), the top strongest
    when top is given. Each body's rows are the rows of survey(...,
    a_range=(a - window, a + window), e=E, inc=I, argper=W, sort="strength",
    top=top) at its elements, drho to the bit.

    Parameters (give planets or pair):
      catalogue   a catalogue file's path (one-line orbits, or CSV with a
                  header naming name, a, e, inc and argper in any letter case;
                  read through gzip when it is compressed), or a table with
                  those columns: a pandas DataFrame, a numpy structured array
                  or a dict of columns
      window      au, above 0
      window_on   the body's a the window is about: "osculating" (the
                  catalogue's) or "mean" (its mean osculating a over 500
                  years among the eight planets from its epoch: adds
                  body_mean_a) (default "mean" with verify, else
                  "osculating")
      max_p, max_q, planets, pair, kind   as for search()
      top         only the top strongest resonances of each body
      rho, threads, sigma_step, samples, convergence   as for every
                  computation (see the package's help)
      system, add_planet   the planetary system, and companions added to
                  it (see the package's help)
      verify      integrate each body from its elements at its epoch among
                  the eight planets and judge the critical angle of each of
                  its rows (`tbres bodies --verify`); the catalogue must give
                  each body's epoch (Julian date, TT), M (mean anomaly,
                  degrees) and node (degrees): an orbit file's columns, or a
                  table's columns epoch, M and node
      years, step with verify: each body's run and the integrator's step,
                  years (default 1e5 and 0.05)
      angles      with verify: keep each row's critical angle over the run
                  as its verdict saw it; the result's .angle(i) gives row
                  i's arrays (t, sigma, a): each filter bin's mean time
                  (years from the body's epoch), the filtered sigma
                  (degrees) and the body's mean a (au), the bits of
                  `tbres bodies --verify --angles FILE`

    Bodies outside the method's domain (e outside [0, 1), a not above 0 or
    beyond 1e100 au, inc outside [0, 180], an element that is not finite) are
    skipped with a warning naming them. A catalogue line that cannot be read
    raises ValueError "FILE:LINE: what is wrong".

    Returns a numpy structured array with the columns body, body_a, body_e,
    body_inc and body_argper (the body's name and elements), the survey's
    columns, and delta_a (the body's a less the resonance's location, au);
    n is the resonance's number in the body's survey. With verify, then
    nbody_librating, nbody_centre, nbody_amplitude (degrees, nan unless it
    librates), nbody_fraction (the share of the run's windows that
    librate), nbody_kind (libration, transient or circulation) and
    nbody_trust (measured, or short where the run is shorter than three
    libration periods at the measured amplitude or the forecast, or 20
    orbits), the same bits as the command line's. With angles, the array
    is a BodyRows, which has .angle(i) as well.
    """
    rows, skipped, series = _tbres.run("bodies", dict(
        catalogue=_catalogue(catalogue), window=window, max_p=max_p, max_q=max_q,
        planets=planets, pair=pair, top=top, system=system, add_planet=add_planet,
        verify=verify, years=years, step=step, kind=kind, angles=angles or None,
        window_on=window_on,
        **_computation(rho, threads, sigma_step, samples, convergence)))
    if skipped:
        named = ", ".join(f"{name} (line {line}, {why})" for name, line, why in skipped[:10])
        _warnings.warn(f"{len(skipped)} bodies skipped, outside the method's domain: {named}"
                       + (", ..." if len(skipped) > 10 else ""), stacklevel=2)
    if series is not None:
        rows = rows.view(BodyRows)
        rows._series = series
    return rows


class BodyRows(_numpy.ndarray):
    """The rows of bodies(..., verify=True, angles=True): the structured
    array, with each row's critical angle over its body's run."""

    def angle(self, i):
        """Row i's (t, sigma, a): each filter bin's mean time (years from the
        body's epoch), the filtered critical angle (degrees in [0, 360)) and
        the body's mean osculating a over the bin (au)."""
        if self._series is None:
            raise ValueError("only the array bodies() returned has its rows' angles: "
                             "a part of it or a copy does not")
        return self._series[i]

    def __array_finalize__(self, obj):
        # A slice, mask or copy has other rows in other places.
        self._series = None


def _catalogue(catalogue):
    """A catalogue's path as text, or a table's columns name, a, e, inc, argper."""
    if isinstance(catalogue, (str, _os.PathLike)):
        return _os.fspath(catalogue)
    if hasattr(catalogue, "columns") and not isinstance(catalogue, _numpy.ndarray):
        keys = list(catalogue.columns)
    elif isinstance(catalogue, _numpy.ndarray) and catalogue.dtype.names:
        keys = list(catalogue.dtype.names)
    elif isinstance(catalogue, _Mapping):
        keys = list(catalogue)
    else:
        raise TypeError("catalogue must be a path or a table (a DataFrame, a structured array "
                        f"or a dict of columns), not {type(catalogue).__name__}")
    columns = [None if j is None else catalogue[keys[j]]
               for j in _tbres.catalogue_columns([str(key) for key in keys])]
    return (list(columns[0]), *(None if column is None else _numpy.asarray(column, dtype=float)
                                for column in columns[1:]))


def map(*, e, inc, argper, pair=None, k=None, a=None, max_p=None, max_q=None, planets=None,
        a_range=None, rho=False, threads=None, sigma_step=10, samples=180, convergence=False,
        system=None, add_planet=None, kind=None):
    """The strength over a grid of orbits (`tbres map`).

    Each of e, inc and argper is one number or a (start, stop, step) tuple,
    the command line's START:STOP:STEP: the points start + i * step (point 0
    is start itself), the last the largest i with i <= (stop - start) / step
    + 1e-9, so (0, 0.3, 0.1) gives 0, 0.1, 0.2, 0.30000000000000004. The
    grid holds at most 1 000 000 points.

    Parameters:
      e           eccentricities, in [0, 1)
      inc         inclinations, degrees, from 0 to 180
      argper      arguments of perihelion, degrees
      pair, k, a  one resonance, as for strength()
      max_p, max_q, planets or pair, a_range, kind   or the resonances of
                  a survey, as for search(), each at its location
      rho, threads, sigma_step, samples, convergence   as for every
                  computation (see the package's help)
      system, add_planet   the planetary system, and companions added to
                  it (see the package's help)

    Returns a numpy structured array with the columns grid_e, grid_inc and
    grid_argper (the grid point) then the survey's, e varying slowest and
    argper fastest, and the survey's resonances in the search order at each
    point. tbres.plot.map() draws it.
    """
    rows, _ = _tbres.run("map", dict(
        e=e, inc=inc, argper=argper, pair=pair, k=k, a=a, max_p=max_p, max_q=max_q,
        planets=planets, a_range=a_range, system=system, add_planet=add_planet, kind=kind,
        **_computation(rho, threads, sigma_step, samples, convergence)))
    return rows


def verify(pair, k, *, e, inc, argper, a_span=None, a_points=81, sigma_points=8, years=None,
           step=None, planet_model="circular", threads=None, system=None, add_planet=None):
    """Particles integrated about one resonance (`tbres verify`).

    Massless particles start on a grid of a_points starting semi-major axes
    (the location - a_span to the location + a_span, au; each particle's mean
    a over its first 500 years) times sigma_points starting critical angles
    sigma0 = 0, 360 / sigma_points, ... degrees, at the orbit e, inc, argper
    (node 0), and are integrated for `years` in steps of `step` years under
    the planets of planet_model; each is then judged on its critical angle
    sigma = k0 lambda + k1 lambda1 + k2 lambda2 - (k0 + k1 + k2) varpi: it
    librates when sigma, filtered over 20 tau years, never completes a
    circuit in the whole run (a two-body resonance's wide grid is filtered
    over less where a circulating sigma at its edge would turn more than a
    quarter circuit in that time).

    Parameters:
      pair, k       the resonance, as for strength(), at its location
      e, inc, argper  the orbit, as for strength()
      a_span        au, above 0 and below the location (default None:
                    0.003 sqrt(a^3 drho) with the strength drho at the orbit,
                    0.006 with interacting planets, within 1e-4 to 0.05 au
                    (0.2 a for a two-body resonance), or the forecast width
                    where wider; doubled once when
                    librating particles start at the grid's first or last a)
      a_points      odd, 1 to 10001 (the location the middle point)
      sigma_points  1 to 3600
      years         at least 200 tau, tau the run's time scale
                    (docs/manual/verification.md) (default None: chosen for
                    the resonance from its forecast, at most 2e6 steps)
      step          years, at most 1/20 of the shortest orbital period (0.1
                    with "solar-system") (default None: 0.05 tau)
      planet_model  "circular" (the pair on fixed circles, as the strength
                    assumes), "circular-interacting" (the pair started on
                    those circles, interacting, with the table's mean
                    motions) or "solar-system" (the eight planets from
                    J2000, interacting)
      threads       as for every computation
      system, add_planet   the planetary system, and companions added to
                    it (see the package's help); with another system
                    than the Solar System, planet_model "circular"

    Returns a Verification: .particles, a numpy structured array of one row
    per particle (a0 ascending, then sigma0) with the command line's
    columns and bits:
      a0, sigma0      the starting a (au) and critical angle (degrees)
      a0_osculating   the heliocentric osculating a it started with (au)
      librating       whether the whole run librates
      centre, amplitude  of the libration (degrees; nan when circulating)
      a_mean          the mean osculating a of the run (au)
      fraction        the share of the run's ten windows that librate
      fate            "completed", "escaped", "planet_encounter" or
                      "sun_encounter"
      encounter_planet  the planet met (else 0)
      years           how long it was integrated
      librating_first_half  whether the run's first half librates
    and .summary, a dict: librating_particles; centre_sigma (degrees, the
    circular mean of the librating particles' centres), centre_a (au, the
    mean of their a_mean), width (au: the largest range of a0 of librating
    particles at one sigma0, which is width_sigma, degrees), a_min and a_max
    (its ends, au), all nan when none librates; run_floor (au), edge (the
    librating particles at the grid's first or last a),
    first_half_librating_particles (those whose run's first half librates)
    and trust ("measured", "edge", "below_floor", "short" or "eroding",
    fewer than 0.6 of the first half's librating over the whole run;
    anything else than
    measured also warns, UserWarning, with what to change, which advice
    holds); and a_span, a_points, years, step, widened and location, the
    grid's. particles, summary = verify(...) unpacks it.
    tbres.plot.verify() draws it.

    Example: verify((5, 6), (1, -2, -1), e=0.1, inc=5, argper=0,
    years=2000, a_points=5, sigma_points=2).summary["librating_particles"]
    """
    keywords = dict(pair=pair, k=k, e=e, inc=inc, argper=argper, a_span=a_span,
                    a_points=a_points, sigma_points=sigma_points, years=years, step=step,
                    planet_model=planet_model, threads=threads, system=system,
                    add_planet=add_planet)
    particles, summary = _tbres.verify(keywords)
    return Verification(particles, summary, keywords)


class Verification:
    """A verification of one resonance, as verify() gives it.

    Attributes:
      particles  numpy structured array, one row per particle (verify()'s
                 columns)
      summary    dict of the summary's fields (verify())
    Unpacks as (particles, summary).
    """

    def __init__(self, particles, summary, keywords):
        self.particles = particles
        self.summary = summary
        self._keywords = dict(keywords)

    def __iter__(self):
        return iter((self.particles, self.summary))

    def angle(self, particle):
        """The critical angle of particle number `particle` (its row) over its
        run, as its verdict saw it: filtered over its run's bins. Integrates
        that particle again, with the same bits. Returns (t, sigma): the
        middle of each bin (years) and sigma there (degrees in [0, 360))."""
        row = self.particles[particle]
        return _tbres.filtered_angle(self._keywords, float(row["a0"]), float(row["sigma0"]),
                                     float(row["a0_osculating"]))

    def __repr__(self):
        s = self.summary
        return (f"Verification({len(self.particles)} particles, "
                f"librating_particles={s['librating_particles']}, "
                f"centre_sigma={s['centre_sigma']!r}, width={s['width']!r})")


survey.__doc__ = survey.__doc__.format(columns=_COLUMNS, nbody=_NBODY_COLUMNS)
strength.__doc__ = strength.__doc__.format(columns=_COLUMNS)


class Strength:
    """The strength of one resonance at one orbit, as strength() gives it.

    Attributes:
      drho       the strength: half the range of the rho samples
      rho_mean   the mean of the rho samples
      sigma      the critical angles of the samples, degrees: 0, 10, ..., 350
      rho        rho at each sigma (numpy array)
      minima, maxima  the local minima and maxima of rho(sigma), refined
                 between the samples: (count, 2) arrays of (sigma, rho) rows
      sigma_min, sigma_max  sigma (degrees) of the global minimum and maximum
      moid1, moid2, reliable  the close approaches (au) and whether the grid
                 resolves them
      a          the semi-major axis evaluated at, au
      k0, k1, p1, k2, p2, p, q   the resonance; k = (k0, k1, k2), pair = (p1, p2)
      label, p1_name, p2_name    the resonance as the literature writes it
                 (4J-2S-1) and its planets' names
      e, inc, argper             the orbit (degrees)
    """

    def __init__(self, record):
        self._values = {name: record[name].copy() if name == "rho" else record[name].item()
                        for name in record.dtype.names if name != "n"}
        count = len(self._values["rho"])
        self._sigma = _numpy.arange(count) * 360.0 / count

    @property
    def sigma(self):
        """The critical angles of the rho samples, degrees."""
        return self._sigma

    @property
    def minima(self):
        """The local minima of rho(sigma): rows of (sigma in degrees, rho)."""
        return extremes(self.rho)[0]

    @property
    def maxima(self):
        """The local maxima of rho(sigma): rows of (sigma in degrees, rho)."""
        return extremes(self.rho)[1]

    def __getattr__(self, name):
        try:
            return self.__dict__["_values"][name]
        except KeyError:
            raise AttributeError(f"'Strength' object has no attribute '{name}'") from None

    def __getitem__(self, name):
        """The value of a field by name, as in a row of a survey: result["drho"]."""
        return self._values[name]

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._values))

    @property
    def fields(self):
        """The names of the values, in the order of the survey's columns (rho last)."""
        return tuple(self._values)

    @property
    def k(self):
        return (self.k0, self.k1, self.k2)

    @property
    def pair(self):
        return (self.p1, self.p2)

    def __repr__(self):
        return (f"Strength(pair={self.pair}, k={self.k}, a={self.a!r}, e={self.e!r}, "
                f"inc={self.inc!r}, argper={self.argper!r}, drho={self.drho!r}, "
                f"rho_mean={self.rho_mean!r})")


def extremes(rho):
    """The local minima and maxima of samples of rho(sigma) on the circle.

    rho holds S >= 3 samples at sigma = j * 360 / S degrees. Each extreme is
    refined by the vertex of the parabola through it and its neighbours; a
    run of equal samples counts once; samples that are not finite are never
    extremes. Returns (minima, maxima), two arrays of (sigma, rho) rows: the
    rules of the command line's sigma_min and sigma_max.
      extremes([2, 1, 1, 2]) -> minima [[135, 0.875]], maxima [[315, 2.125]]
    """
    return _tbres.extremes(rho)


def to_pandas(result):
    """A result of any function here, or a Strength, as a pandas DataFrame.

    One column per field, every real with its bits; a rho field becomes the
    columns rho_0, rho_10, ..., rho_350 of the command line's csv. A
    Strength becomes one row. pandas is not needed by the rest of tbres:
    this raises ImportError when it is not installed.
    """
    try:
        import pandas
    except ImportError as missing:
        raise ImportError("tbres.to_pandas needs pandas, which is not installed "
                          "(Debian: apt-get install python3-pandas)") from missing
    if isinstance(result, Strength):
        columns = {name: [getattr(result, name)] for name in result.fields if name != "rho"}
        return pandas.DataFrame(_with_rho_columns(columns, [result.rho]))
    result = _numpy.asarray(result).reshape(-1)
    names = result.dtype.names
    columns = {name: result[name] for name in names if name != "rho"}
    if "rho" in names:
        columns = _with_rho_columns(columns, result["rho"])
    return pandas.DataFrame(columns)


def _with_rho_columns(columns, rho):
    rho = _numpy.asarray(rho)
    for j, name in enumerate(_tbres.rho_column_names(rho.shape[1])):
        columns[name] = rho[:, j]
    return columns
