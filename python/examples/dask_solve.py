"""Spread equalg over a Dask cluster: many independent equations, solved in batches by the
workers, the results back in the order given, identical to a serial loop of equalg.solve.

    python3 dask_solve.py [COUNT]                      # a local cluster of two workers
    python3 dask_solve.py COUNT tcp://scheduler:8786   # an existing cluster

Every worker needs the equalg module (the same build: the results are the program's to the
bit on every machine with x87 extended arithmetic, that is every x86-64 Linux machine).
"""
import sys

import numpy as np

import equalg


def solve_on_cluster(client, equations, batch=250, transcript=False):
    """equalg.solve for each equation, spread over client's workers in batches of `batch`.

    Each batch is one task: equalg.solve_many on one thread of the worker (a worker runs as
    many tasks at once as it has threads). Faults come back in the list, as equalg.Fault."""
    batches = [list(equations[i:i + batch]) for i in range(0, len(equations), batch)]

    # A local function: Dask sends it by value, so the workers need equalg, not this file.
    # (equalg.solve_many itself cannot be pickled: it is a function of an extension module.)
    def task(equations):
        return equalg.solve_many(equations, threads=1, transcript=transcript,
                                 return_exceptions=True)

    futures = client.map(task, batches, pure=False)
    return [solution for part in client.gather(futures) for solution in part]


def random_equations(count, seed=0, max_degree=12):
    """Degrees 2 to max_degree, coefficients uniform in [-10, 10) (a(1) is never exactly 0)."""
    rng = np.random.default_rng(seed)
    return [rng.uniform(-10, 10, size=rng.integers(3, max_degree + 2)) for _ in range(count)]


def main():
    from dask.distributed import Client, LocalCluster

    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    equations = random_equations(count)
    if len(sys.argv) > 2:
        client = Client(sys.argv[2])
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                               host="127.0.0.1", dashboard_address=None)
        client = Client(cluster)
    with client:
        solutions = solve_on_cluster(client, equations)
    faults = sum(isinstance(s, Exception) for s in solutions)
    print(f"{len(solutions)} equations solved, {faults} faults")
    print("first roots:", solutions[0].roots)


if __name__ == "__main__":
    main()
