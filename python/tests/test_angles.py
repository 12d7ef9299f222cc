"""bodies(..., verify=True, angles=True): each row's filtered sigma(t) and mean a(t) are the
bits of `tbres bodies --verify --angles FILE`, plain or gzip, on any thread count, and
tbres.plot.angle draws them with the row's verdict."""

import csv
import gzip

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import pytest  # noqa: E402

import tbres  # noqa: E402
from conftest import FIXTURES, bits, run_tool  # noqa: E402

BODIES = dict(window=0.05, max_p=10, max_q=3, pair=(5, 6), verify=True, years=2000)
OPTIONS = ["--window", "0.05", "--max-p", "10", "--max-q", "3", "--pair", "5,6", "--verify",
           "--years", "2000"]
CATALOGUE = FIXTURES / "numbered_asteroids.csv"


@pytest.fixture(scope="module")
def rows():
    return tbres.bodies(CATALOGUE, **BODIES, angles=True, threads=3)


def test_the_angles_file_holds_the_arrays_bit_for_bit(rows, tmp_path):
    for name, threads in (("angles.csv", "1"), ("angles.csv.gz", "2")):
        done = run_tool(["bodies", str(CATALOGUE), *OPTIONS, "--threads", threads,
                         "--angles", str(tmp_path / name), "--output", str(tmp_path / "b.csv")
                         , "--force"])
        assert done.returncode == 0, done.stderr
    plain = (tmp_path / "angles.csv").read_bytes()
    assert gzip.decompress((tmp_path / "angles.csv.gz").read_bytes()) == plain
    lines = list(csv.reader(plain.decode().splitlines()))
    assert lines[0] == ["body", "k0", "k1", "k2", "t", "sigma", "a"]
    at = 1
    assert len(rows) > 1
    for i, row in enumerate(rows):
        t, sigma, a = rows.angle(i)
        assert len(t) == 2000 // 20
        for j in range(len(t)):
            body, k0, k1, k2, *values = lines[at]
            assert (body, int(k0), int(k1), int(k2)) == (row["body"], row["k0"], row["k1"],
                                                         row["k2"])
            assert [bits(v) for v in values] == [bits(t[j]), bits(sigma[j]), bits(a[j])]
            at += 1
    assert at == len(lines)


def test_angles_go_with_verify_and_only_the_returned_array_has_them(rows):
    with pytest.raises(TypeError, match="angles goes with verify"):
        tbres.bodies(CATALOGUE, window=0.05, max_p=10, max_q=3, pair=(5, 6), angles=True)
    with pytest.raises(ValueError, match="only the array bodies"):
        rows[1:].angle(0)
    done = run_tool(["bodies", str(CATALOGUE), *OPTIONS, "--angles", "a.csv", "--resume",
                     "--output", "b.csv"])
    assert done.returncode == 2
    assert "--angles and --resume exclude each other" in done.stderr


def test_the_figure_shows_sigma_and_a_with_the_verdict(rows):
    sigma_ax, a_ax = tbres.plot.angle(rows, 0)
    [line] = sigma_ax.get_lines()
    assert len(line.get_xdata()) == 2000 // 20
    title = sigma_ax.get_title()
    assert rows[0]["body"] in title and f"trust {rows[0]['nbody_trust']}" in title
    assert "(au)" in a_ax.get_ylabel() and "degrees" in sigma_ax.get_ylabel()
    plt.close("all")
