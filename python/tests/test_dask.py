# The README's Dask example on a local cluster of two worker processes, on the loopback only:
# a few thousand equations, every result identical to the serial one.
import importlib.util
import pickle

import pytest

import equalg

from conftest import SOURCE

distributed = pytest.importorskip("distributed")
# Debian's tornado and distributed of 2022 disagree on event loops; nothing of equalg's.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def load_example():
    found = importlib.util.spec_from_file_location(
        "dask_solve", SOURCE / "python/examples/dask_solve.py")
    example = importlib.util.module_from_spec(found)
    found.loader.exec_module(example)
    return example


def test_dask_cluster_gives_the_serial_results():
    example = load_example()
    equations = example.random_equations(3000, seed=5, max_degree=6)
    equations.append([1e307, 1, 1])  # a fault travels back as a value
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert all(address.startswith("tcp://127.0.0.1:")
                   for address in client.scheduler_info()["workers"])
        spread = example.solve_on_cluster(client, equations, transcript=True)
    serial = [equalg.solve(a) for a in equations[:-1]]
    assert len(spread) == len(equations)
    for got, want in zip(spread, serial):
        assert got.transcript == want.transcript
        assert pickle.dumps(got) == pickle.dumps(want)  # roots, residuals, searches, bits
    assert isinstance(spread[-1], equalg.Fault) and spread[-1].line == 110
