"""tbres.verify and survey(verify=True): the command line's particles, summary and columns
bit for bit, the keywords refused as the command line refuses them, and the figure."""

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402
import pytest  # noqa: E402

import tbres  # noqa: E402
from conftest import bits, csv_rows, run_tool  # noqa: E402

# A short run of a small grid, wide enough that the outer particles circulate.
KEYWORDS = dict(pair=(5, 6), k=(1, -2, -1), e=0.1, inc=5, argper=0, years=2000, a_points=5,
                sigma_points=2, a_span=0.01)
OPTIONS = ["--pair", "5,6", "--k", "1,-2,-1", "--e", "0.1", "--inc", "5", "--argper", "0",
           "--years", "2000", "--a-points", "5", "--sigma-points", "2", "--a-span", "0.01"]
SURVEY = dict(max_p=8, max_q=4, pair=(5, 6), a_range=(2.8, 3.0), e=0.1, inc=5, argper=0)
SURVEY_OPTIONS = ["--max-p", "8", "--max-q", "4", "--pair", "5,6", "--a-range", "2.8,3.0",
                  "--e", "0.1", "--inc", "5", "--argper", "0"]
NBODY = dict(years=2000, a_points=5, sigma_points=2)
NBODY_OPTIONS = ["--verify", "--years", "2000", "--a-points", "5", "--sigma-points", "2"]


@pytest.fixture(scope="module")
def verification():
    return tbres.verify(**KEYWORDS, threads=2)


def summary_lines(text):
    """The "# name: value" lines after the rows of verify's csv."""
    tail = text[text.rindex("\n# librating_particles") + 1:]
    return dict(line[2:].split(": ", 1) for line in tail.splitlines())


def test_particles_and_summary_have_the_bits_of_the_command_line(verification):
    run = run_tool(["verify", *OPTIONS])
    assert run.returncode == 0, run.stderr
    header, rows = csv_rows(run.stdout)
    particles, summary = verification
    assert list(particles.dtype.names) == header
    assert len(particles) == len(rows) == 10
    for row, record in zip(rows, particles):
        for name, text in zip(header, row):
            value = record[name]
            if isinstance(value, (numpy.floating, float)):
                assert bits(value) == bits(text), name
            else:
                assert str(value).lower() == text, name
    assert 0 < summary["librating_particles"] < len(particles)
    for name, text in summary_lines(run.stdout).items():
        if name == "trust":
            assert summary[name] == text
        else:
            assert bits(summary[name]) == bits(text), name
    assert summary["a_span"] == 0.01


def test_survey_verify_has_the_columns_of_the_command_line():
    rows = tbres.survey(**SURVEY, top=2, verify=True, **NBODY)
    run = run_tool(["survey", *SURVEY_OPTIONS, "--top", "2", *NBODY_OPTIONS])
    assert run.returncode == 0, run.stderr
    header, lines = csv_rows(run.stdout)
    assert list(rows.dtype.names) == header
    for line, row in zip(lines, rows):
        for name in ("nbody_librating_particles", "nbody_centre", "nbody_centre_a",
                     "nbody_width", "nbody_run_floor", "nbody_years"):
            assert bits(row[name]) == bits(line[header.index(name)]), name
        assert row["nbody_trust"] == line[header.index("nbody_trust")]


@pytest.mark.parametrize("call, error, words", [
    (lambda: tbres.verify(**{**KEYWORDS, "a_points": 4}), ValueError,
     "a_points: '4' is not allowed: an odd whole number"),
    (lambda: tbres.verify(**{**KEYWORDS, "planet_model": "kepler"}), ValueError,
     "planet_model: 'kepler' is not allowed: circular, circular-interacting or solar-system"),
    (lambda: tbres.verify(**{**KEYWORDS, "years": "long"}), TypeError, "years must be"),
    (lambda: tbres.survey(**SURVEY, years=2000), TypeError, "years goes with verify"),
])
def test_keywords_are_refused_as_the_command_line_refuses_them(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_figure_shows_every_particle_by_verdict_and_the_angle_of_one(verification, tmp_path):
    grid_ax, angle_ax = tbres.plot.verify(verification)
    particles = verification.particles
    shown = sum(len(c.get_offsets()) for c in grid_ax.collections)
    assert shown == len(particles)
    labels = [text.get_text() for text in grid_ax.get_legend().get_texts()]
    assert f"librating ({particles['librating'].sum()})" in labels
    assert "(au)" in grid_ax.get_xlabel() and "degrees" in grid_ax.get_ylabel()
    assert "years" in angle_ax.get_xlabel() and "degrees" in angle_ax.get_ylabel()
    [line] = angle_ax.get_lines()
    assert len(line.get_xdata()) == 2000 // 20
    path = tmp_path / "verify.png"
    grid_ax.figure.savefig(path)
    plt.close("all")
    assert path.read_bytes().startswith(b"\x89PNG")


def test_angle_is_the_run_its_row_judged(verification):
    particles = verification.particles
    j = int(numpy.flatnonzero(particles["librating"])[0])
    years, sigma = verification.angle(j)
    assert years[0] == 10 and years[-1] == 1990
    # The middle of the filtered angle's range is the row's centre.
    turn = numpy.unwrap(numpy.radians(sigma))
    middle = numpy.degrees((turn.max() + turn.min()) / 2) % 360
    assert middle == pytest.approx(particles["centre"][j], abs=1e-9)


def test_a_satellite_system_verifies_as_on_the_command_line():
    laplace = dict(pair=("europa", "ganymede"), k=(1, -3, 2), e=0.0041, inc=0.036,
                   argper=84.129, a_points=3, sigma_points=2, years=100)
    particles, summary = tbres.verify(**laplace, system="jupiter")
    run = run_tool(["verify", "--system", "jupiter", "--pair", "europa,ganymede", "--k", "1,-3,2",
                    "--e", "0.0041", "--inc", "0.036", "--argper", "84.129", "--a-points", "3",
                    "--sigma-points", "2", "--years", "100"])
    assert run.returncode == 0, run.stderr
    header, rows = csv_rows(run.stdout)
    assert [bits(x) for x in particles["a_mean"]] == \
        [bits(row[header.index("a_mean")]) for row in rows]
    assert bool(particles["librating"][2]) and summary["librating_particles"] >= 1
    with pytest.raises(ValueError, match="circular with this planetary system"):
        tbres.verify(**laplace, system="jupiter", planet_model="solar-system")


def test_forecast_columns_have_the_bits_of_the_command_line():
    rows = tbres.survey(**SURVEY, forecast=True)
    run = run_tool(["survey", *SURVEY_OPTIONS, "--forecast"])
    assert run.returncode == 0, run.stderr
    header, lines = csv_rows(run.stdout)
    assert list(rows.dtype.names) == header
    for name in ("forecast_centre", "forecast_width", "forecast_centre_circles",
                 "forecast_width_circles"):
        assert [bits(x) for x in rows[name]] == [bits(line[header.index(name)]) for line in lines]
    one = tbres.strength((5, 6), (1, -2, -1), e=0.1, inc=5, argper=0, forecast=True)
    assert bits(one.forecast_centre) == bits(rows["forecast_centre"][0])
