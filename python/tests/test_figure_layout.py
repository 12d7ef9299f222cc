"""Every figure is fit to publish as drawn: nothing of it outside the figure, titles that name
what was computed, labels made from the run's own settings."""

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import pytest  # noqa: E402

import tbres  # noqa: E402
from tbres import plot  # noqa: E402

# The main belt of the manual's Python session: 44 resonances of Jupiter and Saturn.
BELT = dict(max_p=16, max_q=3, planets="jupiter-saturn", a_range=(2.1, 3.3), e=0.1, inc=5,
            argper=0)
SHORT_RUN = dict(e=0.1, inc=5, argper=0, years=2000, a_points=5, sigma_points=2, a_span=0.01)


def outside(figure):
    """What of the drawn figure lies beyond its edges: each Axes with its ticks, labels, title,
    legend and annotations (its tight box), a colour bar's too, and the figure's own texts."""
    figure.canvas.draw()
    renderer = figure.canvas.get_renderer()
    edge = figure.bbox
    boxes = [(f"axes {j} ({ax.get_title() or ax.get_label()})", ax.get_tightbbox(renderer))
             for j, ax in enumerate(figure.axes)]
    boxes += [(f"text '{text.get_text()}'", text.get_window_extent(renderer))
              for text in figure.texts if text.get_visible() and text.get_text()]
    # One pixel of rounding.
    return [name for name, box in boxes
            if box.x0 < edge.x0 - 1 or box.y0 < edge.y0 - 1 or box.x1 > edge.x1 + 1
            or box.y1 > edge.y1 + 1]


@pytest.fixture(scope="module")
def belt():
    return tbres.survey(**BELT, rho=True)


@pytest.fixture(scope="module")
def zone():
    return tbres.verify((5, 6), (1, -2, -1), **SHORT_RUN)


def test_the_atlas_fits_and_names_the_pair_and_orbit(belt):
    ax = plot.atlas(belt)
    assert outside(ax.figure) == []
    assert ax.get_title() == ("Jupiter\u2013Saturn resonances, e = 0.1, i = 5\u00b0, "
                              "\u03c9 = 0\u00b0")
    plt.close("all")


def test_rho_fits_and_names_the_resonance_pair_and_orbit(belt):
    strongest = belt[belt["drho"].argmax()]
    ax = plot.rho(strongest)
    assert outside(ax.figure) == []
    assert ax.get_title().startswith("3J\u22122S\u22121 (Jupiter\u2013Saturn)\na = 3.07983 au")
    plt.close("all")


def test_the_map_fits_and_names_the_resonance(tmp_path):
    rows = tbres.map(e=(0.0, 0.3, 0.1), inc=(0.0, 20.0, 10.0), argper=60, k="2J+1S-1")
    ax = plot.map(rows)
    assert outside(ax.figure) == []
    assert ax.get_title() == "2J+1S\u22121 (Jupiter\u2013Saturn), \u03c9 = 60\u00b0"
    plt.close("all")


def test_the_verification_fits_and_names_the_resonance_pair_orbit_and_model(zone):
    grid_ax, angle_ax = plot.verify(zone)
    assert outside(grid_ax.figure) == []
    assert grid_ax.figure.texts[0].get_text() == (
        "2J+1S\u22121 (Jupiter\u2013Saturn), e = 0.1, i = 5\u00b0, \u03c9 = 0\u00b0; "
        "circular planets")
    assert angle_ax.get_ylabel().endswith(", 20-year means")
    plt.close("all")


# About Jupiter the run's time scale is Io's period: the filter and the grid
# are those of that run, not the Sun's 20 years and a few 1e-4 au.
def test_a_satellites_verification_is_labelled_with_its_own_filter_and_digits():
    laplace = tbres.verify(("europa", "ganymede"), "3Europa-2Ganymede-1", e=0.0041, inc=0.036,
                           argper=84.129, a_points=3, sigma_points=1, years=300,
                           system="jupiter")
    grid_ax, angle_ax = plot.verify(laplace)
    assert outside(grid_ax.figure) == []
    means = angle_ax.get_ylabel().rsplit(", ", 1)[1]
    assert means.endswith("-year means") and float(means.split("-")[0]) < 0.1
    location = grid_ax.get_xlabel().rsplit("location ", 1)[1]
    decimals = len(location.split(" ")[0].split(".")[1])
    spacing = laplace.summary["a_span"]
    assert 10.0 ** -decimals < spacing / 5
    assert grid_ax.figure.texts[0].get_text().startswith(
        "3Europa\u22122Ganymede\u22121 (Europa\u2013Ganymede)")
    plt.close("all")
