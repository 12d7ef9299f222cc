"""Three-body mean-motion resonances and their strengths.

A three-body resonance k0*n + k1*n1 + k2*n2 = 0 ties the mean motion n of a
small body to the mean motions n1, n2 of two planets P1 < P2 (k0 >= 1, k1 and
k2 not 0). tbres lists every such resonance inside an interval of semi-major
axis and measures its strength drho by averaging the planets' forces on the
body's orbit, with the numbers of the command-line tool bit for bit.

    planets()   the planet table
    search()    the resonances inside an interval
    survey()    the resonances inside an interval, each with its strength
    strength()  one resonance's strength and its rho(sigma) samples
    to_pandas() a result as a pandas DataFrame
    plot        the atlas (strength against location) and rho(sigma)

Planets are numbered 1 (Mercury) to 8 (Neptune) or named ("jupiter", in any
case); semi-major axes are in au, angles in degrees. Arguments outside what
is allowed raise ValueError (TypeError for a value of the wrong type) naming
the keyword, the value and what is allowed, as the command line does.
"""

import numpy as _numpy

from . import _tbres
from . import plot

__version__ = _tbres.__version__

__all__ = ["planets", "search", "survey", "strength", "Strength", "extremes", "to_pandas",
           "plot"]


def planets():
    """The planet table, as a numpy structured array of 8 rows.

    Fields:
      number  1 (Mercury) to 8 (Neptune), by distance from the Sun
      name    "Mercury" ... "Neptune"
      a       semi-major axis (orbit radius), au
      mass    mass, Jupiter masses
      n       mean motion from n^2 a^3 = 1 + m (m in solar masses), in units
              of k = 0.01720209895 rad/day, so a massless body at a au has
              a^-1.5
    """
    return _tbres.planets()


def search(max_p, max_q, *, a_range, planets=None, pairs=None):
    """Every three-body resonance inside an interval of semi-major axis.

    The resonances k0*n + k1*n1 + k2*n2 = 0 with one of the planet pairs whose
    nominal location lies inside a_range, multiples of a resonance with a
    smaller k0 left out, in the order found: by planet pair, then k0, k1, k2.
    No limit on their number.

    Parameters (give planets or pairs):
      max_p     largest p = |k0| + |k1| + |k2|, 1 to 100 (the search visits
                about pairs x N x (2N+1)^2 combinations: 1e8 for 28 pairs at
                100, seconds)
      max_q     largest order q = |k0 + k1 + k2|, 0 to 300
      a_range   interval of semi-major axis (MIN, MAX), au, 0 < MIN < MAX
      planets   every pair of planets inside a range: (5, 6), (2, 7),
                "5-6" or "jupiter-saturn" (1 Mercury .. 8 Neptune)
      pairs     exactly these planet pairs: [(5, 6), ("uranus", "neptune")]

    Returns a numpy structured array with one row per resonance and the fields
    k0, k1, p1, k2, p2, p, q and a (the nominal location, au).

    Example: search(8, 4, planets="jupiter-saturn", a_range=(2.8, 3.0))
    gives (1, -2, -1) at 2.89936 au and (2, -5, 1) at 2.98619 au.
    """
    return _tbres.search(max_p=max_p, max_q=max_q, planets=planets, pairs=pairs,
                         a_range=a_range)


def survey(max_p, max_q, *, a_range, e, inc, argper, planets=None, pairs=None, rho=False,
           threads=None, sigma_step=10, samples=180, convergence=False):
    """Every resonance in an interval with its strength.

    The search of search(), then the strength of every resonance found, at
    its nominal location, for a small body of the orbit given. Runs on
    several threads with the GIL released; Ctrl-C stops it within a second
    (KeyboardInterrupt) and leaves no thread computing.

    Parameters (give planets or pairs):
      max_p       largest p = |k0| + |k1| + |k2|, 1 to 100 (the search visits
                  about pairs x N x (2N+1)^2 combinations: 1e8 for 28 pairs at
                  100, seconds)
      max_q       largest order q = |k0 + k1 + k2|, 0 to 300
      a_range     interval of semi-major axis (MIN, MAX), au, 0 < MIN < MAX
      e           eccentricity of the small body, in [0, 1)
      inc         inclination, degrees (beyond one turn either way, its
                  remainder by 360)
      argper      argument of perihelion, degrees (likewise)
      planets     every pair of planets inside a range: (5, 6), (2, 7),
                  "5-6" or "jupiter-saturn" (1 Mercury .. 8 Neptune)
      pairs       exactly these planet pairs: [(5, 6), ("uranus", "neptune")]
      rho         add rho at sigma = 0, 10, ..., 350 degrees (default False)
      threads     threads to compute on, 1 to 4096, of which at most 4 per
                  processor this process may use are started (default None:
                  every processor this process may use)
      sigma_step  step of the rho(sigma) samples, degrees; 360 must be a whole
                  multiple of it, 3 to 36000 samples (default 10)
      samples     mean anomalies and first-planet longitudes averaged over,
                  36 to 2000; the cost grows as samples^2 (default 180)
      convergence compute every strength again with twice the samples and add
                  drho_2n and convergence (default False)

    Returns a numpy structured array, one row per resonance in the search
    order, with the columns of `tbres survey`'s csv:
      n          number of the resonance in the search order, from 1
      a          location, au (where the strength is evaluated)
      k0, k1, p1, k2, p2   the coefficients and the planets
      p, q       |k0| + |k1| + |k2| and |k0 + k1 + k2|
      e, inc, argper       the orbit as given (degrees)
      drho       the strength: half the range of the rho samples
      rho_mean   the mean of the rho samples
      sigma_min, sigma_max  sigma (degrees) of the global minimum and maximum
                 of rho(sigma), refined between the samples
      minima_count the number of local minima of rho(sigma)
      moid1, moid2 minimum distances (au) between the orbit and the orbits of
                 p1 and p2
      reliable   whether the grid resolves those close approaches (both at
                 least a * 2 pi / samples)
      drho_2n, convergence  with convergence=True: drho with twice the
                 samples, and |drho_2n - drho| / |drho_2n|
      rho        with rho=True: the samples, a (rows, 360 / sigma_step) array
    The numbers are the bits the command line writes.

    Example: survey(8, 4, planets="jupiter-saturn", a_range=(2.8, 3.0),
    e=0.3, inc=35, argper=127)["drho"] -> [0.00133897, 0.00053257]
    """
    return _tbres.survey(max_p=max_p, max_q=max_q, planets=planets, pairs=pairs,
                         a_range=a_range, e=e, inc=inc, argper=argper, rho=rho,
                         threads=threads, sigma_step=sigma_step, samples=samples,
                         convergence=convergence)


def strength(pair, k, *, e, inc, argper, a=None, threads=None, sigma_step=10, samples=180,
             convergence=False):
    """The strength of one resonance.

    Parameters:
      pair        the planet pair (P1, P2), P1 below P2: (5, 6),
                  ("jupiter", "saturn") or "5,6"
      k           the coefficients (K0, K1, K2) of k0 n + k1 n1 + k2 n2 = 0,
                  k0 at least 1, k1 and k2 not 0, none beyond 1000 in size
                  (the cost grows as |k2|): (1, -2, -1)
      e           eccentricity of the small body, in [0, 1)
      inc         inclination, degrees (beyond one turn either way, its
                  remainder by 360)
      argper      argument of perihelion, degrees (likewise)
      a           semi-major axis to evaluate at, au, above 0 and at most
                  1e100 (default None: the resonance's nominal location)
      threads     threads to compute on, 1 to 4096, of which at most 4 per
                  processor this process may use are started (default None:
                  every processor this process may use)
      sigma_step  step of the rho(sigma) samples, degrees; 360 must be a whole
                  multiple of it, 3 to 36000 samples (default 10)
      samples     mean anomalies and first-planet longitudes averaged over,
                  36 to 2000; the cost grows as samples^2 (default 180)
      convergence compute every strength again with twice the samples and add
                  drho_2n and convergence (default False)

    Returns a Strength: drho, rho_mean, the sigma and rho arrays, the
    extremes (minima, maxima, sigma_min, sigma_max), the close approaches
    and the reliable flag, and the resonance and orbit. Its numbers are the
    bits `tbres survey` and `tbres strength` give.

    Example: strength((5, 6), (1, -2, -1), e=0.3, inc=35, argper=127).drho
    -> 0.0013389666695620582
    """
    row, sigma = _tbres.strength(pair=pair, k=k, a=a, e=e, inc=inc, argper=argper,
                                 threads=threads, sigma_step=sigma_step, samples=samples,
                                 convergence=convergence)
    return Strength(row[0], sigma)


class Strength:
    """The strength of one resonance, as strength() gives it.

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
      e, inc, argper             the orbit (degrees)
    """

    def __init__(self, record, sigma):
        self._values = {name: record[name].copy() if name == "rho" else record[name].item()
                        for name in record.dtype.names if name != "n"}
        self._sigma = _numpy.array(sigma)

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
    """A result of survey(), search(), planets() or strength() as a pandas DataFrame.

    One column per field; a rho field becomes the columns rho_0, rho_10, ...,
    rho_350 of the command line's csv. A Strength becomes one row. pandas is
    not needed by the rest of tbres: this raises ImportError when it is not
    installed.
    """
    try:
        import pandas
    except ImportError as missing:
        raise ImportError("tbres.to_pandas needs pandas, which is not installed "
                          "(Debian: apt-get install python3-pandas)") from missing
    if isinstance(result, Strength):
        columns = {name: [getattr(result, name)] for name in result.fields if name != "rho"}
        return pandas.DataFrame(_with_rho_columns(columns, result.sigma, [result.rho]))
    names = result.dtype.names
    columns = {name: result[name] for name in names if name != "rho"}
    if "rho" in names:
        count = result.dtype["rho"].shape[0]
        sigma = [j * 360.0 / count for j in range(count)]
        columns = _with_rho_columns(columns, sigma, result["rho"])
    return pandas.DataFrame(columns)


def _with_rho_columns(columns, sigma, rho):
    rho = _numpy.asarray(rho)
    for j, angle in enumerate(sigma):
        columns[f"rho_{_shortest(angle)}"] = rho[:, j]
    return columns


def _shortest(value):
    """A real as the command line names it: the shortest text that reads back
    as the same double, without a trailing ".0" (10.0 -> "10", 7.5 -> "7.5")."""
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text
