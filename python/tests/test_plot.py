# plot(): drawn headless (Agg) to a PNG, one disc per cluster, on a new figure or the caller's
# axes; matplotlib is not imported with the module; a Solution that was not certified is refused.
import os
import subprocess
import sys

import pytest

import equalg

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
from matplotlib.patches import Circle  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def discs(ax):
    return [p for p in ax.patches if isinstance(p, Circle)]


@pytest.mark.parametrize("coefficients,clusters,why", [
    ([1, 0, -3, 2], 2, "(x - 1)^2 (x + 2): a cluster of two and an isolated root"),
    ([1, -1, 0, 0], 2, "x^3 - x^2: a cluster of two at 0, radius 0"),
    ([1] + [0] * 19 + [-1], 20, "x^20 - 1: twenty isolated roots"),
])
def test_a_png_with_one_disc_per_cluster(tmp_path, coefficients, clusters, why):
    s = equalg.solve(coefficients, certify=True)
    figure = equalg.plot(s)
    path = tmp_path / "roots.png"
    figure.savefig(path)
    data = path.read_bytes()
    assert data.startswith(PNG_SIGNATURE) and len(data) > 10_000
    ax = figure.axes[0]
    assert len(discs(ax)) == clusters == len(set(s.cluster_indices))
    for disc in discs(ax):
        k = list(s.true_roots).index(complex(*disc.center))
        assert disc.radius == s.radii[k]
    plt.close(figure)


def test_the_callers_axes_and_a_certification():
    figure, ax = plt.subplots()
    c = equalg.certify([1, -6, 11, -6], [3, 2, 1.001])
    assert equalg.plot(c, ax=ax) is figure
    assert len(discs(ax)) == 3
    plt.close(figure)


def test_not_certified_is_refused():
    with pytest.raises(ValueError, match="certif"):
        equalg.plot(equalg.solve([1, -3, 2]))


def test_matplotlib_is_imported_only_by_plot():
    child = subprocess.run(
        [sys.executable, "-c", "import sys, equalg; print('matplotlib' in sys.modules)"],
        capture_output=True, text=True, timeout=60, env=os.environ)
    assert child.returncode == 0, child.stderr
    assert child.stdout.strip() == "False"
