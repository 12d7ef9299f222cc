"""The package gives the numbers of the command line and of the dialogue, bit for bit."""

import pytest

import tbres
from conftest import bits, csv_rows, run_tool

WORKED = dict(max_p=8, max_q=4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35, argper=127)
MAIN_BELT_57 = dict(max_p=12, max_q=4, planets="jupiter-saturn", a_range=(2.0, 4.0), e=0.1,
                    inc=5, argper=60)

# (Python keywords, the same survey as command-line options)
SURVEYS = [
    (WORKED, "--max-p 8 --max-q 4 --planets 5-6 --a-range 2.8,3.0 --e 0.3 --inc 35 --argper 127"),
    (MAIN_BELT_57,
     "--max-p 12 --max-q 4 --planets jupiter-saturn --a-range 2.0,4.0 --e 0.1 --inc 5 --argper 60"),
    (dict(max_p=7, max_q=3, pair=[(4, 5), ("earth", "mars")], a_range=(1.2, 1.9), e=0.15,
          inc=20, argper=-40),
     "--max-p 7 --max-q 3 --pair 4,5 --pair earth,mars --a-range 1.2,1.9 --e 0.15 --inc 20 "
     "--argper -40"),
]


def assert_same_rows(result, header, rows):
    """Every field of the array has the bits of the csv column of the same name."""
    scalar_names = [name for name in result.dtype.names if name != "rho"]
    assert header[:len(scalar_names)] == scalar_names
    assert len(result) == len(rows)
    for record, row in zip(result, rows):
        cells = dict(zip(header, row))
        for name in scalar_names:
            expected = cells[name]
            if result.dtype[name].kind == "f":
                assert bits(record[name]) == bits(expected), (record["n"], name)
            elif result.dtype[name].kind == "b":
                assert str(bool(record[name])).lower() == expected, (record["n"], name)
            elif result.dtype[name].kind == "U":
                assert record[name] == expected, (record["n"], name)
            else:
                assert int(record[name]) == int(expected), (record["n"], name)
        rho = [bits(cells[f"rho_{10 * j}"]) for j in range(36)]
        assert [bits(x) for x in record["rho"]] == rho, record["n"]


@pytest.mark.parametrize("keywords, options", SURVEYS, ids=["worked", "main-belt-57", "pairs"])
def test_survey_has_the_bits_of_the_command_line(keywords, options):
    done = run_tool(["survey", *options.split(), "--rho", "--progress", "never"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    result = tbres.survey(**keywords, rho=True)
    assert len(result) > 0
    assert_same_rows(result, header, rows)


def test_strength_at_a_given_axis_has_the_bits_of_the_command_line():
    done = run_tool(["strength", "--pair", "5,6", "--k", "2,-5,2", "--a", "3.17", "--e", "0.2",
                     "--inc", "10", "--argper", "-30", "--rho"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    result = tbres.strength((5, 6), (2, -5, 2), a=3.17, e=0.2, inc=10, argper=-30)
    cells = dict(zip(header, rows[0]))
    for name in result.fields:
        if name == "rho":
            assert [bits(x) for x in result.rho] == [bits(cells[f"rho_{10 * j}"]) for j in range(36)]
        elif isinstance(result[name], bool):
            assert str(result[name]).lower() == cells[name], name
        elif isinstance(result[name], str):
            assert result[name] == cells[name], name
        else:
            assert bits(result[name]) == bits(cells[name]), name
    assert result.sigma.tolist() == [10.0 * j for j in range(36)]


def test_survey_has_the_bits_of_the_dialogue(tmp_path):
    answers = "12\n4\n5,6\n2.0,4.0\n0.1,5,60\n"
    done = run_tool([], cwd=tmp_path, stdin=answers)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    progress = [line.split() for line in lines[lines.index(" CALCULATING  57 RESONANCES") + 1:]]
    result = tbres.survey(**MAIN_BELT_57)
    assert len(progress) == len(result) == 57
    for fields, record in zip(progress, result):
        n, _, a, k0, k1, p1, k2, p2, drho = fields
        assert [int(n), int(k0), int(k1), int(p1), int(k2), int(p2)] == [
            record[name] for name in ("n", "k0", "k1", "p1", "k2", "p2")]
        assert a == f"{record['a']:.5f}"
        assert drho == f"{record['drho']:.20f}"


def test_results_do_not_depend_on_the_thread_count():
    one = tbres.survey(**WORKED, rho=True, threads=1)
    assert one.tobytes() == tbres.survey(**WORKED, rho=True, threads=5).tobytes()
    assert one.tobytes() == tbres.survey(**WORKED, rho=True).tobytes()


def test_strength_is_the_survey_row_of_its_resonance():
    row = tbres.survey(**MAIN_BELT_57, rho=True)[10]
    alone = tbres.strength((row["p1"], row["p2"]), (row["k0"], row["k1"], row["k2"]),
                           e=0.1, inc=5, argper=60)
    assert alone.rho.tobytes() == row["rho"].tobytes()
    for name in alone.fields:
        if isinstance(alone[name], str):
            assert alone[name] == row[name], name
        elif name != "rho":
            assert bits(alone[name]) == bits(row[name]), name


def test_search_lists_the_resonances_of_the_survey():
    found = tbres.search(12, 4, planets=(5, 6), a_range=(2.0, 4.0))
    surveyed = tbres.survey(**MAIN_BELT_57)
    assert found.dtype.names == ("k0", "k1", "p1", "k2", "p2", "p", "q", "a")
    for name in found.dtype.names:
        assert found[name].tobytes() == surveyed[name].tobytes(), name


# Other grids and --convergence, through both front ends: every column and
# every rho sample, with their names.
def test_other_grids_and_convergence_have_the_bits_of_the_command_line():
    done = run_tool(["survey", "--max-p", "8", "--max-q", "4", "--planets", "5-6", "--a-range",
                     "2.8,3.0", "--e", "0.3", "--inc", "35", "--argper", "127", "--rho",
                     "--sigma-step", "7.5", "--samples", "72", "--convergence"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    result = tbres.survey(8, 4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35, argper=127,
                          rho=True, sigma_step=7.5, samples=72, convergence=True)
    assert result.dtype.names[-3:] == ("drho_2n", "convergence", "rho")
    assert result["rho"].shape == (2, 48)
    rho_names = [name for name in header if name.startswith("rho_") and name != "rho_mean"]
    assert rho_names[:3] == ["rho_0", "rho_7.5", "rho_15"] and len(rho_names) == 48
    scalar = [name for name in header if name not in rho_names]
    assert list(result.dtype.names[:-1]) == scalar
    for record, row in zip(result, rows):
        cells = dict(zip(header, row))
        for name in scalar:
            if result.dtype[name].kind == "f":
                assert bits(record[name]) == bits(cells[name]), name
        assert [bits(x) for x in record["rho"]] == [bits(cells[n]) for n in rho_names]
