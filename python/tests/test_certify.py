# Certified roots: solve(certify=True) and certify() against the true roots mpmath finds at 50
# digits (every bound at least the true error, and within a small factor of it), clusters,
# roots at 0, what certification leaves unchanged, pickling, and the arguments refused.
import pickle

import mpmath
import numpy as np
import pytest

import equalg

FIELDS = ["errors", "relative_errors", "scaled_errors", "true_roots", "radii", "clusters",
          "cluster_indices"]


def same_bits(a, b):
    return np.array_equal(np.asarray(a).view(np.uint64), np.asarray(b).view(np.uint64))


def true_roots(coefficients):
    """The roots of the polynomial of the exact binary64 coefficients, to about 50 digits
    (25 for a double root)."""
    with mpmath.workdps(50):
        return mpmath.polyroots([mpmath.mpf(float(a)) for a in coefficients], maxsteps=400,
                                extraprec=400)


def check_against_mpmath(coefficients, roots, c):
    """Every root's bound holds for the true roots mpmath finds, and is tight: within 1% of
    the true error for an isolated root; for a cluster, of the farthest of its true roots
    plus the disc's diameter (the bound reaches across the cluster's disc)."""
    exact = true_roots(coefficients)
    with mpmath.workdps(50):
        for k, root in enumerate(roots):
            p = mpmath.mpc(root.real, root.imag)
            centre = mpmath.mpc(c.true_roots[k].real, c.true_roots[k].imag)
            inside = [r for r in exact if abs(r - centre) <= c.radii[k] * (1 + 1e-9) + 1e-40]
            assert len(inside) == c.clusters[k], (k, root)
            farthest = max(abs(p - r) for r in inside)
            assert c.errors[k] >= farthest, (k, root)
            assert c.errors[k] <= 1.01 * farthest + 2 * c.radii[k] + 1e-300, (k, root)
            least = min(abs(r) for r in inside)
            if least > 0:
                assert c.relative_errors[k] >= farthest / least * (1 - 1e-12), (k, root)


WILKINSON_10 = np.poly(np.arange(1, 11))


@pytest.mark.parametrize("coefficients,why", [
    ([1, -6, 11, -6], "the roots 1, 2, 3"),
    ([1, -1, -1e-20, 1e-20], "the roots 1 and +-1e-10, printed as +-2.06e-8"),
    ([1, 0, 0, 0, 1], "x^4 + 1: two complex pairs"),
    (WILKINSON_10, "Wilkinson's polynomial of degree 10"),
    (np.random.default_rng(24).uniform(-10, 10, 21), "random, degree 20"),
    ([1, 0, -3, 2], "(x - 1)^2 (x + 2): a cluster of two"),
    ([1, -3, 2, 0], "a root at 0 (a(n+1) = 0)"),
])
def test_bounds_hold_and_are_tight(coefficients, why):
    s = equalg.solve(coefficients, certify=True)
    check_against_mpmath(coefficients, s.roots, s)
    # certify() of the same roots gives the same arrays, bit for bit.
    c = equalg.certify(coefficients, s.roots)
    assert same_bits(c.roots, s.roots)
    for field in FIELDS:
        assert same_bits(getattr(c, field), getattr(s, field)), field


def test_the_small_roots_are_flagged_with_their_true_error():
    s = equalg.solve([1, -1, -1e-20, 1e-20], certify=True)
    small = np.abs(s.roots) < 1e-6
    assert small.sum() == 2
    # Printed as +-2.06e-8, two hundred times the true roots +-1e-10: the residuals are tiny,
    # the bounds are not.
    np.testing.assert_allclose(np.abs(s.true_roots[small]), 1e-10, rtol=1e-9)
    assert np.all(s.errors[small] >= np.abs(s.roots[small]) - 1e-10)
    assert np.all(s.relative_errors[small] > 100)
    assert s.relative_errors[~small][0] < 1e-14
    assert np.all(np.abs(s.residuals) < 1e-14)


def test_clusters():
    # (x - 1)^2 (x + 2): the double root is one cluster of two, its two roots one disc.
    s = equalg.solve([1, 0, -3, 2], certify=True)
    near_one = np.abs(s.roots - 1) < 1e-6
    assert list(s.clusters[near_one]) == [2, 2] and list(s.clusters[~near_one]) == [1]
    assert len(set(s.cluster_indices[near_one])) == 1
    assert len(set(s.true_roots[near_one])) == 1 and len(set(s.radii[near_one])) == 1
    firsts = [i for k, i in enumerate(s.cluster_indices) if i not in s.cluster_indices[:k]]
    assert firsts == [0, 1]  # numbered in the order of the roots
    # x^3 - x^2: the double root 0 is a cluster at 0 with radius 0; relative to it, no bound.
    z = equalg.solve([1, -1, 0, 0], certify=True)
    at_zero = z.clusters == 2
    assert at_zero.sum() == 2 and np.all(z.true_roots[at_zero] == 0) and np.all(z.radii[at_zero] == 0)
    assert np.all(np.isinf(z.relative_errors[at_zero]))
    distance = np.abs(z.roots[at_zero])  # rounded up in the bound
    assert np.all((distance <= z.errors[at_zero]) & (z.errors[at_zero] <= distance * (1 + 1e-8)))


def test_a_root_at_zero():
    s = equalg.solve([1, -3, 2, 0], certify=True)
    zero = np.argmin(np.abs(s.roots))
    # The true root is 0 exactly (a disc of radius 0); the printed one is -5.6e-17.
    assert s.true_roots[zero] == 0 and s.radii[zero] == 0 and s.clusters[zero] == 1
    assert abs(s.roots[zero]) <= s.errors[zero] <= abs(s.roots[zero]) * (1 + 1e-8)
    assert s.scaled_errors[zero] == s.errors[zero]
    assert np.isinf(s.relative_errors[zero])


def test_certify_takes_any_roots_in_any_order():
    a = [1, -6, 11, -6]
    given = np.roots(a)
    c = equalg.certify(a, given)
    check_against_mpmath(a, given, c)
    backwards = equalg.certify(a, given[::-1])
    assert same_bits(backwards.errors, c.errors[::-1])
    assert same_bits(equalg.certify(a, [3.0, 2, 1]).errors, equalg.certify(a, [3, 2, 1]).errors)
    # Roots far from the true ones get bounds as far: the printed digits are never trusted.
    far = equalg.certify(a, [3.5, 2, 1])
    assert 0.5 <= far.errors[0] < 0.5 * 1.001


def test_certification_only_adds():
    a = [3, 1, 4, 1, 5, 9, 2, 6]
    plain = equalg.solve(a, seconds=0.5)
    certified = equalg.solve(a, seconds=0.5, certify=True)
    assert same_bits(certified.roots, plain.roots)
    assert same_bits(certified.residuals, plain.residuals)
    assert certified.transcript == plain.transcript
    assert certified.iterations == plain.iterations and certified.factors == plain.factors
    for field in FIELDS:  # not certified: None, as a transcript not asked for is
        assert getattr(plain, field) is None, field
    arrays = {field: getattr(certified, field) for field in FIELDS}
    assert {a.dtype.kind for a in arrays.values()} == {"f", "c", "i"}
    assert all(len(a) == len(plain.roots) for a in arrays.values())


def test_solve_many_certifies_as_solve_does():
    equations = [[1, -6, 11, -6], [1, 0, -3, 2], [1, 0, 0, 0, 1]]
    for got, a in zip(equalg.solve_many(equations, 2, certify=True), equations):
        want = equalg.solve(a, certify=True)
        for field in FIELDS:
            assert same_bits(getattr(got, field), getattr(want, field)), field
    assert all(s.errors is None for s in equalg.solve_many(equations, 2))


def test_pickling_keeps_the_certification():
    s = equalg.solve([1, 0, -3, 2], certify=True)
    copy = pickle.loads(pickle.dumps(s))
    for field in FIELDS:
        assert same_bits(getattr(copy, field), getattr(s, field)), field
    assert same_bits(copy.roots, s.roots)
    # Not certified: the state has its four fields, as before certificates.
    assert len(equalg.solve([1, 0, -3, 2]).__getstate__()) == 4
    assert pickle.loads(pickle.dumps(equalg.solve([1, 0, -3, 2]))).errors is None


@pytest.mark.parametrize("coefficients,roots,why", [
    ([1, 2], [1], "degree 1"),
    ([0, 1, 2], [1, 2], "a(1) = 0"),
    ([1, float("nan"), 2], [1, 2], "a coefficient not a number"),
    ([1, 2j, 3], [1, 2], "complex coefficients"),
    ([1, -3, 2], [1, 2, 3], "more roots than the degree"),
    ([1, -3, 2], [1], "fewer roots than the degree"),
    ([1, -3, 2], [1, complex(float("inf"), 0)], "a root not finite"),
    ([1, -3, 2], [[1, 2]], "roots not flat"),
    ([1, -3, 2], ["1", "2"], "roots that are text"),
])
def test_refused_arguments(coefficients, roots, why):
    with pytest.raises(ValueError):
        equalg.certify(coefficients, roots)


def test_faults_and_bad_input_of_a_certified_solve():
    with pytest.raises(equalg.Fault) as raised:
        equalg.solve([1e307, 1e307, 1e307], certify=True)
    assert (raised.value.text, raised.value.line) == ("Overflow", 110)
    with pytest.raises(ValueError):
        equalg.solve([0, 1, 2], certify=True)
    with pytest.raises(equalg.Cancelled):
        equalg.solve([1, 0, 1e200], certify=True, timeout=0.01)


def test_a_certification_made_otherwise_has_no_state():
    c = equalg.Certification.__new__(equalg.Certification)
    assert repr(c) == "<equalg.Certification without a state>"
    for field in ["roots"] + FIELDS:
        with pytest.raises(TypeError, match="no state"):
            getattr(c, field)
