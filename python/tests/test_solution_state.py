# A Solution that no solve made: with no state at all (TypeError on every use of its
# results), or unpickled from a state that no Solution has (ValueError, and still no state),
# its certificates among it.
import math
import pickle

import pytest

import equalg

FIELDS = ["roots", "residuals", "iterations", "tolerance_exponents", "factors", "transcript",
          "errors", "relative_errors", "scaled_errors", "true_roots", "radii", "clusters",
          "cluster_indices"]
# pickle's bytes for a Solution made by __new__ and never given a state (NEWOBJ, no BUILD).
NEVER_BUILT = b"\x80\x02cequalg\nSolution\n)\x81."


def stateless():
    return [pickle.loads(NEVER_BUILT), equalg.Solution.__new__(equalg.Solution)]


@pytest.mark.parametrize("field", FIELDS)
def test_no_state_is_a_type_error(field):
    for solution in stateless():
        with pytest.raises(TypeError, match="no state"):
            getattr(solution, field)


def test_no_state_is_shown_and_not_pickled():
    for solution in stateless():
        assert repr(solution) == "<equalg.Solution without a state>"
        with pytest.raises(TypeError, match="no state"):
            pickle.dumps(solution)


def state_of(coefficients):
    return equalg.solve(coefficients).__getstate__()


CUBIC = state_of([1, 0, 0, -1])  # (roots, residuals, [(iterations, exponent, r, s)], bytes)
QUARTIC = state_of([1, 0, 0, 0, -1])
# (x - 1)^2 (x + 2), certified: the roots 1, -2, 1, the two 1 a cluster; then its certificates
# [(true_root, radius, cluster, cluster_index, error, relative, scaled), ...].
CLUSTERED = equalg.solve([1, 0, -3, 2], certify=True).__getstate__()


def with_certificate(k, **changed):
    names = ["true_root", "radius", "cluster", "cluster_index", "error", "relative", "scaled"]
    certificates = list(CLUSTERED[4])
    certificates[k] = tuple((dict(zip(names, certificates[k])) | changed).values())
    return CLUSTERED[:4] + (certificates,)


def with_factor(state, **changed):
    iterations, exponent, r, s = state[2][0]
    factor = dict(iterations=iterations, exponent=exponent, r=r, s=s) | changed
    return state[:2] + ([tuple(factor.values())],) + state[3:]


@pytest.mark.parametrize("state,why", [
    (list(CUBIC), "a list, not a tuple"),
    (CUBIC[:3], "three items"),
    (CUBIC + (None,), "five items, the fifth no certificates"),
    (CLUSTERED + (None,), "six items"),
    (CLUSTERED[:4] + (CLUSTERED[4][:2],), "fewer certificates than roots"),
    (CLUSTERED[:4] + (tuple(CLUSTERED[4]),), "certificates in a tuple"),
    (CLUSTERED[:4] + ([c[:6] for c in CLUSTERED[4]],), "certificates of six figures"),
    (with_certificate(1, error=math.nan), "an error bound not a number"),
    (with_certificate(1, relative=-1.0), "a negative relative bound"),
    (with_certificate(1, radius=-1e-300), "a negative radius"),
    (with_certificate(1, true_root=complex(math.inf, 0)), "a centre not finite"),
    (with_certificate(1, cluster=0), "a cluster of no root"),
    (with_certificate(1, cluster=4), "a cluster of more roots than the degree"),
    (with_certificate(1, cluster_index=3), "a cluster index past the roots"),
    (with_certificate(1, cluster_index=2**40), "a cluster index past int"),
    (CLUSTERED[:4] + ([c[:3] + (1 - c[3],) + c[4:] for c in CLUSTERED[4]],),
     "clusters not numbered in the order of the roots"),
    (with_certificate(1, cluster=2), "a cluster of two that holds one root"),
    (with_certificate(2, radius=1.0), "the roots of one cluster with different discs"),
    (with_factor(CUBIC, iterations=math.nan), "NaN iterations"),
    (with_factor(CUBIC, iterations=math.inf), "infinite iterations"),
    (with_factor(CUBIC, iterations=1e300), "iterations past every integer type"),
    (with_factor(CUBIC, iterations=2.5), "iterations not whole"),
    (with_factor(CUBIC, iterations=-1.0), "iterations below 0"),
    (with_factor(CUBIC, exponent=2**40), "an exponent past int"),
    (with_factor(CUBIC, r=math.nan), "r not a number"),
    (with_factor(CUBIC, s=math.inf), "s infinite"),
    ((CUBIC[0], CUBIC[1][:2]) + CUBIC[2:], "fewer residuals than roots"),
    ((CUBIC[0][:1], CUBIC[1][:1], []) + CUBIC[3:], "degree 1"),
    ((QUARTIC[0], QUARTIC[1], QUARTIC[2][:1], QUARTIC[3]), "a factor missing"),
    ((CUBIC[0], CUBIC[1], CUBIC[2] * 2, CUBIC[3]), "a factor too many"),
    (([complex(math.nan, 0)] + CUBIC[0][1:],) + CUBIC[1:], "a root not a number"),
    ((["x"] + CUBIC[0][1:],) + CUBIC[1:], "a root that is text"),
    (CUBIC[:3] + ("text",), "a transcript that is text, not bytes"),
])
def test_bad_state_is_a_value_error(state, why):
    solution = equalg.Solution.__new__(equalg.Solution)
    with pytest.raises(ValueError, match="state"):
        solution.__setstate__(state)
    with pytest.raises(TypeError, match="no state"):  # and it has none after
        solution.roots


def test_good_state_round_trip():
    for state in (CUBIC, QUARTIC, CUBIC[:3] + (None,), CLUSTERED):
        solution = equalg.Solution.__new__(equalg.Solution)
        solution.__setstate__(state)
        assert solution.__getstate__() == state
