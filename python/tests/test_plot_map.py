"""The heat map of `tbres map`: one cell per grid point holding its drho, from the file or rows."""

import matplotlib

matplotlib.use("Agg")

import matplotlib.collections  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402
import pytest  # noqa: E402

from conftest import bits, csv_rows, run_tool  # noqa: E402
from tbres import plot  # noqa: E402
from tbres.plot_map import read_map  # noqa: E402

GRID = ["--e", "0:0.3:0.1", "--inc", "0:20:10", "--argper", "60"]


@pytest.fixture(scope="module")
def one_map(tmp_path_factory):
    path = tmp_path_factory.mktemp("map") / "map.csv"
    run = run_tool(["map", *GRID, "--pair", "5,6", "--k", "1,-2,-1", "--output", str(path)])
    assert run.returncode == 0, run.stderr
    return path


def mesh_of(ax):
    [mesh] = [c for c in ax.collections if isinstance(c, matplotlib.collections.QuadMesh)]
    return mesh


def test_each_cell_holds_the_drho_of_its_grid_point(one_map):
    header, rows = csv_rows(one_map.read_text())
    ax = plot.map(one_map)
    cells = numpy.ma.filled(mesh_of(ax).get_array(), numpy.nan).reshape(3, 4)
    e_values = [0.0, 0.1, 0.2, 0.1 * 3]
    for row in rows:
        i = [0.0, 10.0, 20.0].index(float(row[header.index("grid_inc")]))
        j = e_values.index(float(row[header.index("grid_e")]))
        assert bits(cells[i, j]) == bits(row[header.index("drho")])
    assert "2J+1S\N{MINUS SIGN}1" in ax.get_title()
    # The axes end at the grid's first and last points; units on the colour bar.
    assert ax.get_xlim() == (0.0, 0.1 * 3) and ax.get_ylim() == (0.0, 20.0)
    assert ax.figure.axes[-1].get_ylabel() == plot.STRENGTH_LABEL
    ax.figure.savefig(one_map.with_suffix(".png"))
    plt.close(ax.figure)
    assert one_map.with_suffix(".png").read_bytes().startswith(b"\x89PNG")


def test_rows_and_file_give_the_same_map(one_map):
    from_file = mesh_of(plot.map(one_map, log=False)).get_array()
    from_rows = mesh_of(plot.map(read_map(one_map), log=False)).get_array()
    assert numpy.array_equal(numpy.ma.filled(from_file, -1), numpy.ma.filled(from_rows, -1))
    plt.close("all")


def test_a_survey_map_needs_one_resonance_picked(tmp_path):
    path = tmp_path / "survey.csv"
    run = run_tool(["map", *GRID, "--max-p", "8", "--max-q", "4", "--pair", "5,6",
                    "--a-range", "2.8,3.0", "--output", str(path)])
    assert run.returncode == 0, run.stderr
    with pytest.raises(ValueError, match="holds 2 resonances"):
        plot.map(path)
    with pytest.raises(ValueError, match="is not in the map"):
        plot.map(path, resonance=(1, -3, 1, 5, 6))
    ax = plot.map(path, resonance=(2, -5, 1, 5, 6))
    assert mesh_of(ax).get_array().count() == 12
    plt.close("all")
