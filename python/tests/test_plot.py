"""The atlas and rho(sigma) figures render without a display and show every resonance."""

import io

import matplotlib

matplotlib.use("Agg")

import matplotlib.collections  # noqa: E402
import matplotlib.text  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402
import pytest  # noqa: E402

import tbres  # noqa: E402
from tbres import plot  # noqa: E402

# 57 resonances of orders 0 to 4.
SURVEY = dict(max_p=12, max_q=4, planets=(5, 6), a_range=(2.0, 4.0), e=0.1, inc=5, argper=60)


@pytest.fixture(scope="module")
def belt():
    return tbres.survey(**SURVEY, rho=True)


def png_bytes(figure):
    out = io.BytesIO()
    figure.savefig(out, format="png")
    plt.close(figure)
    return out.getvalue()


def points(ax):
    """(a, drho, RGBA colour, marker path, hollow) of every point of every scatter of the axes."""
    found = []
    for collection in ax.collections:
        if isinstance(collection, matplotlib.collections.PathCollection):
            faces = collection.get_facecolors()
            hollow = len(faces) == 0
            colours = collection.get_edgecolors() if hollow else faces
            for j, (x, y) in enumerate(collection.get_offsets()):
                colour = tuple(colours[j % len(colours)])
                found.append((x, y, colour, collection.get_paths()[0].vertices.tobytes(), hollow))
    return found


def rendered(ax):
    """The axes drawn, as a figure is when it is saved."""
    ax.figure.canvas.draw()
    return ax.figure.canvas.get_renderer()


def test_the_atlas_has_one_point_per_resonance_coloured_by_its_order(belt):
    ax = plot.atlas(belt, label_top=5)
    drawn = points(ax)
    assert sorted((x, y) for x, y, _, _, _ in drawn) == sorted(zip(belt["a"], belt["drho"]))
    order_of = {(a, d): q for a, d, q in zip(belt["a"], belt["drho"], belt["q"])}
    colour_of_order = {}
    for x, y, colour, _, hollow in drawn:
        assert colour_of_order.setdefault(order_of[(x, y)], colour) == colour
        assert not hollow
    assert sorted(colour_of_order) == [0, 1, 2, 3, 4]
    assert len(set(colour_of_order.values())) == 5
    assert ax.get_yscale() == "log"
    legend_texts = [text.get_text() for text in ax.get_legend().get_texts()]
    assert legend_texts == ["order", *[f"q = {q}" for q in range(5)], "planets", "J\u2013S"]
    # Outside the axes, on the right.
    renderer = rendered(ax)
    assert ax.get_legend().get_window_extent(renderer).x0 > ax.get_window_extent(renderer).x1
    assert ax.get_xlabel() == "semi-major axis a (au)"
    assert ax.get_ylabel() == "strength \u0394\u03c1 (M$_J^2$ day$^2$/au)"
    assert png_bytes(ax.figure).startswith(b"\x89PNG\r\n\x1a\n")


def test_the_atlas_labels_the_strongest_and_gives_each_pair_a_shape():
    mixed = tbres.survey(6, 3, planets=(4, 6), a_range=(2.0, 3.3), e=0.1, inc=5, argper=0)
    ax = plot.atlas(mixed, label_top=3)
    strongest = sorted(mixed, key=lambda row: -row["drho"])[:3]
    assert [text.get_text() for text in ax.texts] == [
        plot.notation(r["k0"], r["k1"], r["k2"], r["p1"], r["p2"]) for r in strongest]
    pair_of = {(a, d): (p1, p2) for a, d, p1, p2 in
               zip(mixed["a"], mixed["drho"], mixed["p1"], mixed["p2"])}
    shape_of_pair = {}
    for x, y, _, shape, _ in points(ax):
        assert shape_of_pair.setdefault(pair_of[(x, y)], shape) == shape
    assert len(shape_of_pair) >= 2
    assert len(set(shape_of_pair.values())) == len(shape_of_pair)
    plt.close(ax.figure)


def test_the_atlas_gives_two_body_resonances_a_star_and_their_zones():
    both = tbres.survey(5, 2, planets=(5, 6), a_range=(2.0, 4.0), e=0.15, inc=5, argper=30,
                        kind="all", forecast=True)
    one_planet = both[both["p2"] == 0]
    assert len(one_planet) >= 3
    ax = plot.atlas(both, label_top=len(both))
    star = {(a, d) for a, d in zip(one_planet["a"], one_planet["drho"])}
    shapes = {shape for x, y, _, shape, _ in points(ax) if (x, y) in star}
    others = {shape for x, y, _, shape, _ in points(ax) if (x, y) not in star}
    assert len(shapes) == 1 and not shapes & others
    zones = [patch for patch in ax.patches if patch.get_alpha() is not None]
    assert len(zones) == len(one_planet)
    edges = zones[0].get_path().vertices[:, 0]
    assert edges.max() - edges.min() == pytest.approx(one_planet["forecast_width"][0])
    assert "3:2 Jupiter" in [text.get_text() for text in ax.texts]
    assert "two-body" in [text.get_text() for text in ax.get_legend().get_texts()]
    plt.close(ax.figure)


def test_the_atlas_labels_reliable_rows_before_stronger_looking_ones():
    # At e = 0.24 two of these Mars-Jupiter resonances pass within 0.01 au of
    # Mars's orbit: not reliable, and stronger than the two reliable ones.
    near_mars = tbres.survey(6, 2, planets=(4, 5), a_range=(1.9, 2.3), e=0.24, inc=0, argper=0)
    assert list(near_mars["reliable"]) == [False, False, True, True]
    assert near_mars["drho"][1] > near_mars["drho"][2] > near_mars["drho"][3]
    ax = plot.atlas(near_mars, label_top=3)
    assert [text.get_text() for text in ax.texts] == [
        plot.notation(r["k0"], r["k1"], r["k2"], r["p1"], r["p2"]) for r in near_mars[[2, 3, 1]]]
    # The rows whose grid does not resolve the approach are drawn hollow.
    hollow = {(x, y): h for x, y, _, _, h in points(ax)}
    assert [hollow[(row["a"], row["drho"])] for row in near_mars] == [True, True, False, False]
    assert "not reliable" in [text.get_text() for text in ax.get_legend().get_texts()]
    plt.close(ax.figure)


@pytest.mark.parametrize("size", [(11, 6), (5, 3.5)])
def test_labels_of_many_pairs_stay_inside_the_axes_and_never_overlap(size):
    many = tbres.survey(4, 2, planets=(1, 8), a_range=(0.2, 40.0), e=0.2, inc=10, argper=30,
                        samples=72)
    figure, ax = plt.subplots(figsize=size, layout="constrained")
    plot.atlas(many, label_top=30, ax=ax)
    ax.set_xscale("log")
    renderer = rendered(ax)
    inside = ax.get_window_extent(renderer)
    boxes = [matplotlib.text.Text.get_window_extent(text, renderer)
             for text in ax.texts if text.get_visible()]
    assert len(boxes) >= 10
    for j, box in enumerate(boxes):
        assert inside.x0 <= box.x0 and box.x1 <= inside.x1
        assert inside.y0 <= box.y0 and box.y1 <= inside.y1
        assert not any(box.overlaps(other) for other in boxes[:j])
    # Each of the 28 pairs has a shape of its own, and the legend names them.
    shapes = {shape for _, _, _, shape, _ in points(ax)}
    assert len({(r["p1"], r["p2"]) for r in many}) == len(shapes) == 28
    assert ax.get_legend().get_window_extent(renderer).x0 > inside.x1
    plt.close(figure)


def test_the_atlas_draws_on_the_axes_given_and_leaves_out_what_a_log_axis_cannot_show(belt):
    figure, (left, right) = plt.subplots(1, 2)
    rows = belt.copy()
    rows["drho"][:3] = [0.0, -1.0, numpy.nan]
    assert plot.atlas(rows, ax=right) is right
    assert len(points(right)) == len(rows) - 3
    assert not left.collections
    plt.close(figure)


NOTATIONS = [
    ((2, -5, 2, 5, 6), "5J\u22122S\u22122"),
    ((1, -2, -1, 5, 6), "2J+1S\u22121"),
    ((3, 1, -1, 5, 6), "\u22121J+1S\u22123"),
    ((1, -1, -3, 1, 8), "1Me+3N\u22121"),
    ((4, -2, 1, 2, 4), "2V\u22121M\u22124"),
    ((1, -7, 2, 3, 7), "7E\u22122U\u22121"),
]


@pytest.mark.parametrize("k0, k1, k2, p1, p2, text",
                         [(*k, text) for k, text in NOTATIONS])
def test_resonance_notation(k0, k1, k2, p1, p2, text):
    assert plot.notation(k0, k1, k2, p1, p2) == text


# (samples, sigma of the minima, sigma of the maxima): refined by the parabola
# through each extreme and its neighbours, a flat run counting once at its middle.
EXTREMES = [
    ([2, 1, 1, 2], [135.0], [315.0]),  # flat bottom, and a flat top across sigma = 0
    ([5, 5, 5], [], []),
    ([0, 1, 0, 1], [0.0, 180.0], [90.0, 270.0]),
    ([1, 2, 3, 4], [22.5], [247.5]),
    ([3, 1, 2, float("nan"), 2], [84.0], [348.0]),  # no extreme beside the gap
]


@pytest.mark.parametrize("samples, minima, maxima", EXTREMES)
def test_extremes_on_the_circle(samples, minima, maxima):
    found_minima, found_maxima = tbres.extremes(samples)
    assert found_minima[:, 0].tolist() == pytest.approx(minima)
    assert found_maxima[:, 0].tolist() == pytest.approx(maxima)


def test_rho_marks_the_minima_and_maxima_of_a_strength_and_of_a_survey_row(belt):
    alone = tbres.strength((5, 6), (2, -5, 2), e=0.1, inc=5, argper=60)
    for result in (alone, belt[7]):
        ax = plot.rho(result)
        samples = numpy.asarray(result["rho"])
        minima, maxima = tbres.extremes(samples)
        assert len(minima) >= 1 and len(maxima) >= 1
        line = ax.lines[0]
        assert line.get_xdata().tolist() == [10.0 * j for j in range(37)]
        assert line.get_ydata().tolist() == [*samples.tolist(), samples[0]]
        marked = {c.get_label(): c.get_offsets().tolist() for c in ax.collections}
        assert marked["minima"] == minima.tolist()
        assert marked["maxima"] == maxima.tolist()
        assert result["sigma_min"] in [row[0] for row in minima]
        # The resonance and the orbit it was computed for; units on both axes.
        name = plot.notation(*(result[key] for key in ("k0", "k1", "k2", "p1", "p2")))
        assert ax.get_title() == name + " (Jupiter\u2013Saturn)\n" + (
            f"a = {result['a']:.6g} au, e = 0.1, i = 5\u00b0, \u03c9 = 60\u00b0")
        assert ax.get_xlabel() == "critical angle \u03c3 (degrees)"
        assert ax.get_ylabel() == "\u03c1(\u03c3) (M$_J^2$ day$^2$/au)"
        assert png_bytes(ax.figure).startswith(b"\x89PNG")
