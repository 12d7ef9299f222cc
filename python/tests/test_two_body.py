"""Two-body resonances from Python: the keywords kind= and k= as (K0, K1) or 'A:B', with
the bits and the columns of the command line."""

import tbres
from conftest import bits, csv_rows, run_tool

ORBIT = dict(e=0.15, inc=5, argper=30)


def assert_same_cells(record, cells, names):
    for name in names:
        value = record[name]
        if isinstance(value, (bool,)) or getattr(value, "dtype", None) == bool:
            assert str(bool(value)).lower() == cells[name], name
        elif isinstance(value, str) or getattr(value, "dtype", None) is not None and \
                value.dtype.kind == "U":
            assert str(value) == cells[name], name
        else:
            assert bits(value) == bits(cells[name]), name


def test_survey_of_all_kinds_has_the_rows_and_columns_of_the_command_line():
    done = run_tool(["survey", "--max-p", "7", "--max-q", "3", "--planets", "5-6", "--a-range",
                     "2.0,4.2", "--e", "0.15", "--inc", "5", "--argper", "30", "--kind", "all"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    result = tbres.survey(7, 3, planets="5-6", a_range=(2.0, 4.2), kind="all", **ORBIT)
    names = [name for name in result.dtype.names if name != "rho"]
    assert header[:len(names)] == names
    assert names[-3:] == ["kind", "two_body", "inside_two_body"]
    assert len(result) == len(rows)
    for record, row in zip(result, rows):
        assert_same_cells(record, dict(zip(header, row)), names)
    assert list(result["label"][-2:]) == ["3:2 Jupiter", "4:1 Saturn"]
    assert "kind" not in tbres.survey(7, 3, planets="5-6", a_range=(2.0, 4.2), **ORBIT).dtype.names


def test_one_two_body_resonance_by_its_coefficients_or_its_ratio():
    by_k = tbres.strength(5, (2, -3), **ORBIT)
    by_ratio = tbres.strength("jupiter", "3:2", **ORBIT)
    assert (by_k.kind, by_k.label, by_k.k2, by_k.p2) == ("two-body", "3:2 Jupiter", 0, 0)
    assert bits(by_k.drho) == bits(by_ratio.drho)
    done = run_tool(["strength", "--pair", "5", "--k", "3:2", "--e", "0.15", "--inc", "5",
                     "--argper", "30"])
    assert done.returncode == 0, done.stderr
    header, rows = csv_rows(done.stdout)
    assert bits(by_k.drho) == bits(dict(zip(header, rows[0]))["drho"])
    found = tbres.search(5, 1, pair=(5, 6), a_range=(3.9, 4.0), kind="two-body")
    assert [(r["p1"], r["k0"], r["k1"], r["k2"], r["p2"]) for r in found] == [(5, 2, -3, 0, 0)]
