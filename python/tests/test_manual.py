"""What the manual says of reading the outputs works as written, and its units are the program's."""

import pathlib
import re
import shlex

import numpy
import pytest

import tbres
from conftest import bits, run_tool

MANUAL = pathlib.Path(__file__).resolve().parents[2] / "docs" / "manual"


def page(name):
    """The text of the manual's page `name` (batch.md, verification.md, ...)."""
    return (MANUAL / name).read_text(encoding="utf-8")


def block_after(text, marker, language):
    """The first code block of `language` after the line of `text` holding `marker`."""
    found = re.search(re.escape(marker) + r".*?```" + language + r"\n(.*?)```", text, re.S)
    assert found, marker
    return found.group(1)


def test_the_reading_recipes_give_the_bits_of_the_survey(tmp_path):
    commands = block_after(page("batch.md"), "A survey of the worked example into a CSV file", "sh")
    survey = shlex.split(commands.replace("\\\n", " ").splitlines()[0])
    assert survey[0] == "tbres" and survey[-2:] == ["--output", "survey.csv"]
    done = run_tool(survey[1:], cwd=tmp_path)
    assert done.returncode == 0, done.stderr

    recipe = block_after(page("batch.md"), "Reading the csv", "python")
    names = {}
    import os
    here = os.getcwd()
    os.chdir(tmp_path)
    try:
        exec(recipe, names)
    finally:
        os.chdir(here)
    expected = tbres.survey(8, 4, planets="jupiter-saturn", a_range=(2.8, 3.0), e=0.3, inc=35,
                            argper=127)
    table, rows = names["table"], names["rows"]
    assert list(table.columns) == list(rows.dtype.names) == list(expected.dtype.names)
    for name in expected.dtype.names:
        want = [bits(x) if expected.dtype[name].kind == "f" else x.item() for x in expected[name]]
        for read in (table[name].to_numpy(), rows[name]):
            read = read.astype(expected.dtype[name])
            got = [bits(x) if expected.dtype[name].kind == "f" else x.item() for x in read]
            assert got == want, name


def table_after(text, marker):
    """The rows (column, unit) of the first Markdown table of `text` after `marker`."""
    text = text[text.index(marker):]
    rows = re.findall(r"^ *\| (`[^|]*`(?:, `[^|]*`)*) \| ([^|]*) \|", text, re.M)
    lines = text.splitlines()
    start = next(j for j, line in enumerate(lines) if line.strip().startswith("|"))
    table = []
    for line in lines[start:]:
        if not line.strip().startswith("|"):
            break
        table.append(line)
    units = {}
    for columns, unit in rows:
        if not any(columns in line for line in table):
            continue
        for column in re.findall(r"`([^`]*)`", columns):
            units[column] = unit.strip()
    return units


def test_the_columns_units_are_those_the_program_states():
    help_text = run_tool(["survey", "--help"]).stdout
    stated = dict(re.findall(r"(\w+) \[([^\]]+)\]", help_text.split("Columns of the csv")[1]))
    documented = table_after(page("batch.md"), "  | column | unit | what it is |")
    words = {"au": "au", "deg": "degrees", "MJ^2 day^2/au": "(Jupiter mass)²·day²/au"}
    names = [name for name in tbres.survey(8, 4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3,
                                           inc=35, argper=127, convergence=True).dtype.names]
    for name in names:
        assert documented[name] == words.get(stated.get(name), "\N{EN DASH}"), name
    assert documented["rho_0"] == words[stated["rho_350"]]


def test_the_json_planet_table_is_documented_field_by_field():
    documented = table_after(page("batch.md"), "  | field | unit | what it is |")
    assert list(documented) == list(tbres.planets().dtype.names)
    assert (documented["a"], documented["mass"]) == ("au", "Jupiter masses")
    assert numpy.all(tbres.planets()["mean_motion"] ** 2 * tbres.planets()["a"] ** 3 > 1)


def test_the_verification_recipe_gives_the_bits_of_verify(tmp_path, monkeypatch):
    done = run_tool(["verify", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.1", "--inc", "5",
                     "--argper", "0", "--years", "2000", "--a-points", "5", "--sigma-points", "2",
                     "--a-span", "0.01", "--output", "zone.csv"], cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    names = {}
    monkeypatch.chdir(tmp_path)
    exec(block_after(page("verification.md"), "Reading a verification:", "python"), names)
    particles, summary = tbres.verify((5, 6), (1, -2, -1), e=0.1, inc=5, argper=0, years=2000,
                                      a_points=5, sigma_points=2, a_span=0.01)
    for name, value in names["summary"].items():
        assert value == summary[name] if name == "trust" else bits(value) == bits(summary[name])
    zone = names["zone"]
    assert list(zone.columns) == list(particles.dtype.names)
    for name in ("a0", "sigma0", "a_mean"):
        assert [bits(x) for x in zone[name]] == [bits(x) for x in particles[name]], name
    assert names["centre_a"] == pytest.approx(summary["centre_a"], rel=1e-15)


def test_the_python_session_gives_the_numbers_its_comments_state(tmp_path, monkeypatch):
    session = block_after(page("python.md"), "`pip install` runs the project", "python")
    monkeypatch.chdir(tmp_path)
    names = {}
    exec(session, names)
    stated_count = re.search(r"len\(belt\) +# (\d+) resonances", session)
    assert len(names["belt"]) == int(stated_count.group(1))
    stated = re.search(r"top\.drho, top\.a +# \(([^,]+), ([^)]+)\)", session)
    assert (repr(names["top"].drho), repr(names["top"].a)) == stated.groups()
    assert (tmp_path / "atlas.png").stat().st_size > 0


def anchor(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped."""
    words = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return words.replace(" ", "-")


# The option reference is generated from the program's table of parameters;
# a link to it is good before a copy of it is in the tree.
GENERATED = {MANUAL / "options.md"}


def test_every_link_of_the_docs_leads_to_a_file_and_its_heading():
    root = MANUAL.parents[1]
    texts = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
    broken = []
    for source in texts:
        body = re.sub(r"```.*?```", "", source.read_text(encoding="utf-8"), flags=re.S)
        for target in re.findall(r"\]\(([^)\s]+)\)", body):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            linked = (source.parent / path).resolve() if path else source
            if not linked.exists() and linked not in GENERATED:
                broken.append(f"{source.relative_to(root)}: {target}")
            elif fragment and linked.suffix == ".md":
                headings = re.findall(r"^#+ (.*)$", linked.read_text(encoding="utf-8"), re.M)
                if fragment not in {anchor(h) for h in headings}:
                    broken.append(f"{source.relative_to(root)}: {target}")
    assert not broken, broken
