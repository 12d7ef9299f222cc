"""Every subcommand from Python gives the command line's csv, column for column, bit for bit."""

import numpy
import pandas
import pytest

import tbres
from conftest import FIXTURES, bits, csv_rows, run_tool


def assert_same_as_csv(result, text):
    """The array holds the csv's rows: every field with the bits of its column."""
    header, rows = csv_rows(text)
    rho_names = [name for name in header if name.startswith("rho_") and name != "rho_mean"]
    scalar = [name for name in result.dtype.names if name != "rho"]
    assert [name for name in header if name not in rho_names] == scalar
    assert len(result) == len(rows) and len(rows) > 0
    for record, row in zip(result, rows):
        cells = dict(zip(header, row))
        for name in scalar:
            kind = result.dtype[name].kind
            if kind == "f":
                assert bits(record[name]) == bits(cells[name]), name
            elif kind == "b":
                assert str(bool(record[name])).lower() == cells[name], name
            elif kind == "U":
                assert record[name] == cells[name], name
            else:
                assert int(record[name]) == int(cells[name]), name
        if rho_names:
            assert [bits(x) for x in record["rho"]] == [bits(cells[n]) for n in rho_names]


def tool_csv(args):
    done = run_tool([*args, "--progress", "never"])
    assert done.returncode == 0, done.stderr
    return done.stdout


BODIES = dict(window=0.02, max_p=10, max_q=3, planets="5-6")
BODIES_OPTIONS = ["--window", "0.02", "--max-p", "10", "--max-q", "3", "--planets", "5-6"]


@pytest.mark.parametrize("more, options", [
    (dict(), []),
    (dict(top=1, rho=True), ["--top", "1", "--rho"]),
    (dict(pair=[(5, 6), (4, 5)], planets=None, convergence=True, samples=90),
     ["--pair", "5,6", "--pair", "4,5", "--convergence", "--samples", "90"]),
], ids=["all", "top-rho", "pairs-convergence"])
def test_bodies_of_a_catalogue_file(more, options):
    for fixture in ("numbered_asteroids.dat", "numbered_asteroids.csv"):
        path = FIXTURES / fixture
        keywords = {**BODIES, **more}
        cli = BODIES_OPTIONS if "planets" not in more else BODIES_OPTIONS[:-2]
        assert_same_as_csv(tbres.bodies(path, **keywords),
                           tool_csv(["bodies", str(path), *cli, *options]))


def test_bodies_of_a_table_are_those_of_its_file():
    path = FIXTURES / "numbered_asteroids.csv"
    expected = tool_csv(["bodies", str(path), *BODIES_OPTIONS, "--rho"])
    frame = pandas.read_csv(path, comment="#", float_precision="round_trip")
    frame.columns = [name.upper() for name in frame.columns]
    assert_same_as_csv(tbres.bodies(frame, **BODIES, rho=True), expected)
    columns = {name: frame[name.upper()].to_numpy() for name in ("name", "a", "e", "inc", "argper")}
    assert_same_as_csv(tbres.bodies(columns, **BODIES, rho=True), expected)
    records = frame.to_records(index=False)
    assert_same_as_csv(tbres.bodies(records, **BODIES, rho=True), expected)


def test_bodies_outside_the_domain_are_skipped_with_a_warning():
    table = {"name": ["Ceres", "Unbound", "Retrograde"], "a": [2.7665466, 2.9, 2.9],
             "e": [0.0785634, 1.0, 0.1], "inc": [10.58595, 5, 190], "argper": [72.44742, 0, 0]}
    with pytest.warns(UserWarning, match=r"2 bodies skipped, outside the method's domain: "
                                         r"Unbound \(line 2, e >= 1\), Retrograde \(line 3, inc "
                                         r"outside \[0, 180\]\)"):
        rows = tbres.bodies(table, **BODIES)
    assert set(rows["body"]) == {"Ceres"}


def test_bodies_verified_from_a_file_or_a_table_are_the_command_lines():
    verified = dict(BODIES, verify=True, years=2000)
    for fixture in ("numbered_asteroids.dat", "numbered_asteroids.csv"):
        path = FIXTURES / fixture
        expected = tool_csv(["bodies", str(path), *BODIES_OPTIONS, "--verify", "--years", "2000"])
        assert_same_as_csv(tbres.bodies(path, **verified), expected)
    frame = pandas.read_csv(FIXTURES / "numbered_asteroids.csv", comment="#",
                            float_precision="round_trip")
    rows = tbres.bodies(frame, **verified)
    assert_same_as_csv(rows, expected)
    assert rows.dtype["nbody_librating"].kind == "b"
    with pytest.raises(ValueError, match=r"the table given:1: \(1\) Ceres has no node: "
                                         r"bodies --verify integrates each body"):
        tbres.bodies(frame.drop(columns="node"), **verified)
    with pytest.raises(TypeError, match="years goes with verify"):
        tbres.bodies(frame, **BODIES, years=2000)


def test_bodies_refuse_what_is_no_catalogue(tmp_path):
    with pytest.raises(ValueError, match="catalogue: the table has no column \"argper\""):
        tbres.bodies({"name": ["x"], "a": [2.9], "e": [0.1], "inc": [5]}, **BODIES)
    with pytest.raises(TypeError, match="catalogue must be a path or a table"):
        tbres.bodies(42, **BODIES)
    bad = tmp_path / "cat.csv"
    bad.write_text("name,a,e,inc,argper\nA,2.9,x,5,60\n")
    with pytest.raises(ValueError, match=r"cat.csv:2: e \(column 3\) is not a number: \"x\""):
        tbres.bodies(bad, **BODIES)


@pytest.mark.parametrize("keywords, options", [
    (dict(e=(0, 0.3, 0.1), inc=(0, 20, 10), argper=60, pair=(5, 6), k=(1, -2, -1)),
     ["--e", "0:0.3:0.1", "--inc", "0:20:10", "--argper", "60", "--pair", "5,6", "--k",
      "1,-2,-1"]),
    (dict(e=0.2, inc=10, argper=(0, 180, 90), pair="jupiter,saturn", k=(2, -5, 2), a=3.17,
          rho=True, sigma_step=7.5),
     ["--e", "0.2", "--inc", "10", "--argper", "0:180:90", "--pair", "5,6", "--k", "2,-5,2",
      "--a", "3.17", "--rho", "--sigma-step", "7.5"]),
    (dict(e=(0.1, 0.2, 0.1), inc=5, argper=0, max_p=8, max_q=4, planets=(5, 6),
          a_range=(2.8, 3.0), convergence=True, samples=72),
     ["--e", "0.1:0.2:0.1", "--inc", "5", "--argper", "0", "--max-p", "8", "--max-q", "4",
      "--planets", "5-6", "--a-range", "2.8,3.0", "--convergence", "--samples", "72"]),
], ids=["one-resonance", "at-a-with-rho", "survey-convergence"])
def test_map(keywords, options):
    assert_same_as_csv(tbres.map(**keywords), tool_csv(["map", *options]))


def test_strengths_at_many_orbits_are_those_of_each_orbit():
    e = numpy.array([[0.05], [0.2]])
    inc = [0, 12.5, 35]
    result = tbres.strength((5, 6), (2, -5, 1), e=e, inc=inc, argper=127, rho=True)
    assert result.shape == (2, 3)
    assert result["n"].tolist() == [[1, 2, 3], [4, 5, 6]]
    for (i, j), row in numpy.ndenumerate(result["n"]):
        single = tool_csv(["strength", "--pair", "5,6", "--k", "2,-5,1", "--e", repr(e[i, 0]),
                           "--inc", repr(float(inc[j])), "--argper", "127", "--rho"])
        one = result[i, j:j + 1].copy()
        one["n"] = 1
        assert_same_as_csv(one, single)


def test_strengths_at_given_axes():
    a = numpy.array([2.95, 3.0, 3.05])
    result = tbres.strength((5, 6), (1, -2, -1), a=a, e=0.1, inc=5, argper=0, samples=90,
                            convergence=True)
    one = result[1:2].copy()
    one["n"] = 1
    assert_same_as_csv(one, tool_csv(["strength", "--pair", "5,6", "--k", "1,-2,-1", "--a", "3.0",
                                      "--e", "0.1", "--inc", "5", "--argper", "0", "--samples",
                                      "90", "--convergence"]))
    assert result["a"].tolist() == a.tolist()
    assert len(tbres.strength((5, 6), (1, -2, -1), e=[], inc=5, argper=0)) == 0


def test_survey_sorted_and_cut_as_on_the_command_line():
    keywords = dict(max_p=12, max_q=4, planets=(5, 6), a_range=(2.0, 4.0), e=0.1, inc=5,
                    argper=60)
    options = ["--max-p", "12", "--max-q", "4", "--planets", "5-6", "--a-range", "2.0,4.0", "--e",
               "0.1", "--inc", "5", "--argper", "60"]
    for more, extra in [(dict(top=5), ["--top", "5"]),
                        (dict(sort="location", top=7), ["--sort", "location", "--top", "7"]),
                        (dict(sort="strength"), ["--sort", "strength"])]:
        assert_same_as_csv(tbres.survey(**keywords, **more),
                           tool_csv(["survey", *options, *extra]))


def test_to_pandas_keeps_every_bit_of_the_csv():
    options = ["--max-p", "8", "--max-q", "4", "--planets", "5-6", "--a-range", "2.8,3.0", "--e",
               "0.3", "--inc", "35", "--argper", "127", "--rho", "--convergence"]
    from io import StringIO
    expected = pandas.read_csv(StringIO(tool_csv(["survey", *options])), comment="#",
                               float_precision="round_trip")
    frame = tbres.to_pandas(tbres.survey(8, 4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3,
                                         inc=35, argper=127, rho=True, convergence=True))
    assert list(frame.columns) == list(expected.columns)
    for name in frame.columns:
        # pandas reads a column of whole-numbered reals (inc 35) as integers.
        if frame[name].dtype == object:
            assert frame[name].tolist() == expected[name].tolist(), name
            continue
        read = expected[name].astype(frame[name].dtype)
        assert frame[name].to_numpy().tobytes() == read.to_numpy().tobytes(), name
