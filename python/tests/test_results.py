"""What the functions return: the planet table, empty results, Strength, to_pandas."""

import sys
import types

import pytest

import tbres
from conftest import bits

WORKED = dict(max_p=8, max_q=4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35, argper=127)


def test_the_planet_table():
    table = tbres.planets()
    assert table.dtype.names == ("number", "name", "a", "mass", "mean_motion")
    assert table["number"].tolist() == list(range(1, 9))
    assert table["name"].tolist() == ["Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn",
                                      "Uranus", "Neptune"]
    jupiter = table[4]
    assert (jupiter["a"], jupiter["mass"]) == (5.20281, 1.0)
    # Kepler's third law n^2 a^3 = 1 + m, m in solar masses.
    assert jupiter["mean_motion"] ** 2 * jupiter["a"] ** 3 == pytest.approx(1 + 2.825345908268592e-07 /
                                                                  0.00029591220828559115, 1e-15)


def test_nothing_found_is_an_empty_array_of_the_same_fields():
    empty = dict(WORKED, a_range=(2.8, 2.8001))
    assert len(tbres.search(8, 4, planets=(5, 6), a_range=(2.8, 2.8001))) == 0
    nothing = tbres.survey(**empty, rho=True)
    assert len(nothing) == 0
    found = tbres.survey(**WORKED, rho=True)
    # Text fields are as wide as their longest text, so only their kind compares.
    assert [(name, nothing.dtype[name].kind, nothing.dtype[name].shape) for name in nothing.dtype.names] \
        == [(name, found.dtype[name].kind, found.dtype[name].shape) for name in found.dtype.names]


def test_a_strength_shows_its_fields_by_name_and_as_attributes():
    result = tbres.strength("jupiter,saturn", (2, -5, 1), e=0.3, inc=35, argper=127)
    assert result.fields == ("a", "k0", "k1", "p1", "k2", "p2", "label", "p1_name", "p2_name",
                             "p", "q", "e", "inc", "argper", "drho", "rho_mean", "sigma_min", "sigma_max", "minima_count",
                             "moid1", "moid2", "reliable", "rho")
    assert (result.k, result.pair, result.p, result.q) == ((2, -5, 1), (5, 6), 8, 2)
    assert (result.label, result.p1_name, result.p2_name) == ("5J-1S-2", "Jupiter", "Saturn")
    assert result["drho"] == result.drho == 0.000532573593335662
    assert result.drho == (result.rho.max() - result.rho.min()) / 2
    # The global extremes, refined within a step of the smallest and largest sample.
    assert abs(result.sigma_min - result.sigma[result.rho.argmin()]) < 10
    assert abs(result.sigma_max - result.sigma[result.rho.argmax()]) < 10
    assert result.sigma_min in result.minima[:, 0] and result.sigma_max in result.maxima[:, 0]
    assert result.reliable and result.moid1 > 1.0
    assert "drho=0.000532573593335662" in repr(result)
    with pytest.raises(AttributeError):
        result.moid


def test_to_pandas_says_what_is_missing(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="to_pandas needs pandas.*python3-pandas"):
        tbres.to_pandas(tbres.planets())


def test_to_pandas_gives_the_columns_of_the_csv(monkeypatch):
    stub = types.ModuleType("pandas")
    stub.DataFrame = lambda columns: columns
    monkeypatch.setitem(sys.modules, "pandas", stub)
    survey = tbres.survey(**WORKED, rho=True)
    columns = tbres.to_pandas(survey)
    rho_names = [f"rho_{10 * j}" for j in range(36)]
    assert list(columns) == [*survey.dtype.names[:-1], *rho_names]
    assert [bits(x) for x in columns["rho_350"]] == [bits(x) for x in survey["rho"][:, 35]]
    one = tbres.to_pandas(tbres.strength((5, 6), (2, -5, 1), e=0.3, inc=35, argper=127))
    assert list(one) == [*survey.dtype.names[1:-1], *rho_names]
    assert [bits(one[name][0]) for name in ("drho", "rho_0")] == [
        bits(survey[1]["drho"]), bits(survey[1]["rho"][0])]
    assert list(tbres.to_pandas(tbres.planets())) == ["number", "name", "a", "mass", "mean_motion"]
    # Named by their sigma as the command line names them.
    sevenths = tbres.to_pandas(tbres.survey(**WORKED, rho=True, sigma_step=360 / 7))
    names = [name for name in sevenths if name.startswith("rho_") and name != "rho_mean"]
    assert names[:3] == ["rho_0", "rho_51.42857142857143", "rho_102.85714285714286"]
    assert len(names) == 7

