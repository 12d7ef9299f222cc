"""Planetary systems in Python: system= and add_planet= give the command line's numbers and
refusals, whether the system is a built-in name, a file or a dict."""

import json

import pytest

import tbres
from conftest import csv_rows, run_tool
from test_parity import assert_same_rows

GALILEAN = dict(max_p=10, max_q=3, planets="io-callisto", a_range=(0.0025, 0.013), e=0.0041,
                inc=0.036, argper=84.129)
GALILEAN_OPTIONS = ("--max-p 10 --max-q 3 --planets io-callisto --a-range 0.0025,0.013 "
                    "--e 0.0041 --inc 0.036 --argper 84.129")


def galilean_description():
    """The built-in Jovian values as a description file's dict."""
    table = tbres.planets(system="jupiter")
    return {"name": "galilean",
            "central": {"name": "Jupiter", "mass": 0.0009545942930915764, "mass_unit": "sun"},
            "companions": [{"name": str(p["name"]), "a": float(p["a"]), "mass": float(p["mass"]),
                            "mass_unit": "jupiter"} for p in table]}


@pytest.mark.parametrize("system", ["jupiter", "file", "dict"])
def test_survey_of_a_system_has_the_bits_of_the_command_line(system, tmp_path):
    done = run_tool(["survey", "--system", "jupiter", *GALILEAN_OPTIONS.split(), "--rho",
                     "--add-planet", "Outer,0.02,1e-9"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    if system == "file":
        path = tmp_path / "galilean.json"
        path.write_text(json.dumps(galilean_description()))
        system = path
    elif system == "dict":
        system = galilean_description()
    result = tbres.survey(**GALILEAN, rho=True, system=system,
                          add_planet=[("Outer", 0.02, 1e-9)])
    assert len(result) > 100
    assert_same_rows(result, header, rows)


def test_planets_search_and_strength_take_the_system():
    table = tbres.planets(system="jupiter", add_planet=("Outer", 0.02, 1e-9))
    assert table["name"].tolist() == ["Io", "Europa", "Ganymede", "Callisto", "Outer"]
    found = tbres.search(6, 0, planets="europa-ganymede", a_range=(0.0027, 0.0029),
                         system="jupiter")
    laplace = [r for r in found if (r["k0"], r["k1"], r["k2"]) == (1, -3, 2)]
    assert len(laplace) == 1
    one = tbres.strength(("europa", "ganymede"), (1, -3, 2), e=0.0041, inc=0.036, argper=84.129,
                         system="jupiter")
    assert one.a == laplace[0]["a"]


@pytest.mark.parametrize("keywords, error, message", [
    (dict(system="nope"), ValueError,
     "system: 'nope' is neither a built-in system (solar-system, jupiter or trappist-1) nor a "
     "file: No such file or directory"),
    (dict(system={"name": "x", "central": {"name": "S", "mass": 1, "mass_unit": "sun"},
                  "companions": []}),
     ValueError, "system: the description given: /companions: must number 2 to 32, not 0"),
    (dict(system=3), TypeError, "system must be a built-in system's name, a path or a dict"),
    # A number beyond a double: ValueError naming the value, never a RuntimeError.
    (dict(system={"name": "x", "central": {"name": "S", "mass": 10**400, "mass_unit": "sun"},
                  "companions": []}),
     ValueError, "system: the description given: /central/mass: the number "
     "'10000000000000000000...' (401 characters) is beyond the range of a double"),
    (dict(add_planet=("P9", 500, 0)), ValueError,
     "add_planet: '('P9', 500, 0)' is not allowed: the companion added, 'P9': mass (solar "
     "masses) must be a finite number above 0"),
    (dict(add_planet=[("P9", 500)]), ValueError, "add_planet: '('P9', 500)' is not allowed"),
    (dict(system="jupiter", pair=(5, 6)), ValueError,
     "pair: '(5, 6)' is not allowed: a planet is a number 1 (Io) to 4 (Callisto)"),
])
def test_refusals_are_the_command_lines(keywords, error, message):
    call = dict(max_p=6, max_q=2, a_range=(0.0027, 0.0029), pair=(2, 3))
    call.update(keywords)
    with pytest.raises(error) as raised:
        tbres.search(**call)
    assert str(raised.value).startswith(message), str(raised.value)


def test_a_dict_takes_numpy_scalars_as_every_keyword_does():
    """A system= dict holding numpy scalars (float32 among them) is the same system as one
    holding the Python numbers they are."""
    import numpy as np
    plain = galilean_description()
    scalars = galilean_description()
    scalars["central"]["mass"] = np.float64(plain["central"]["mass"])
    scalars["companions"][0]["mass"] = np.float32(plain["companions"][0]["mass"])
    plain["companions"][0]["mass"] = float(np.float32(plain["companions"][0]["mass"]))
    scalars["companions"][1]["a"] = np.float64(plain["companions"][1]["a"])
    assert (tbres.planets(system=scalars) == tbres.planets(system=plain)).all()
