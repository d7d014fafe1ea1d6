#!/usr/bin/env python3
"""check_roots.py: checks a run whose root digits are not written by hand.

    check_roots.py EXPECTED ACTUAL        (both already masked by run_transcript.sh)

EXPECTED holds one line "@ROOTS a(1) ... a(n+1)@" in place of the root lines and the
verification block; everything before and after it must equal ACTUAL byte for byte. The block of
ACTUAL in between is checked against the polynomial, in exact rational arithmetic on the printed
decimal values (standard library only):

- layout: n root lines x( k )=..., factor by factor (two real lines, or a pair "+ i" / "- i"
  with equal parts), and for an odd degree a last real root numbered n; every number in the
  exact number form (sign position, at most 16 digits, D exponent, one trailing blank); then
  the verification heading and one line VALORE di P (x( j )): per root, in order;
- roots: every root's Newton correction |p(z) / p'(z)| is at most 1e-8 * max(1, |z|), and no
  two roots are closer than their corrections allow, so the n lines are n distinct roots;
- verification: the residual written for root j is p at root j, snapped as the program snaps it
  (a part less than 1e-15 above a whole number is that whole number), within
  1e-13 * sum |a(i) z^(n+1-i)| + 2e-15 * |p'(z)| * max(1, |z|) (the printed root has 16 digits,
  the program evaluates in binary64 stores); it is P alone when the imaginary part is 0 after
  snapping, otherwise " + i" |Q| or " - i" |Q| with the sign of Q.
"""

import math
import re
import sys
from fractions import Fraction

sys.dont_write_bytecode = True  # keep the source folder clean
from dialogue_text import number_text  # noqa: E402

# The search accepts each factor of the deflated polynomial when its corrections are below
# 1e-13, and every division by a factor passes its error on to the factors found after it: at
# degree 80 the later roots of x^80 - 1 carry Newton corrections near 2e-10. A root off by more
# than 1e-8 is not a root of the entered polynomial.
NEWTON_TOLERANCE = Fraction(1, 10 ** 8)
SNAP = Fraction(1, 10 ** 15)

NUM = rb"[ -][0-9]*\.?[0-9]+(?:D[+-][0-9]{2,3})? "
REAL_ROOT = re.compile(rb"x\((" + NUM + rb")\)=(" + NUM + rb")")
PAIR_ROOT = re.compile(rb"x\((" + NUM + rb")\)=(" + NUM + rb")([+-]) i(" + NUM + rb")")
VALUE = re.compile(rb"VALORE di P \(x\((" + NUM + rb")\)\):(" + NUM + rb")"
                   rb"(?:( [+-]) i(" + NUM + rb"))?")
VERIFY_HEADING = [b"", b"", b"----------- VERIFICA (Tramite l'algoritmo di HORNER)"
                  b"------------------", b""]


class Mismatch(Exception):
    pass


def number(text):
    """The exact value of a number text; it must be in the program's own form."""
    value = Fraction(text[1:-1].replace(b"D", b"E").decode())
    if text[:1] == b"-":
        value = -value
    if number_text(value) != text:
        raise Mismatch("number %r is not in the number form (would be %r)"
                       % (text, number_text(value)))
    return value


def poly_and_derivative(a, z):
    """p(z) and p'(z), exact, for z = (re, im)."""
    x, y = z
    pr, pi = a[0], Fraction(0)
    dr, di = Fraction(0), Fraction(0)
    for c in a[1:]:
        dr, di = dr * x - di * y + pr, dr * y + di * x + pi
        pr, pi = pr * x - pi * y + c, pr * y + pi * x
    return (pr, pi), (dr, di)


def abs2(z):
    return z[0] * z[0] + z[1] * z[1]


def sqrt_fraction(q):
    return math.sqrt(float(q)) if q else 0.0


def snapped(v):
    whole = math.floor(v)
    return Fraction(whole) if v - whole < SNAP else v


def parse_roots(lines, n):
    """The root lines: [(number, re, im)] in the order written; im of a real root is None."""
    roots = []
    i = 0
    k = 1
    while k <= n:
        if k == n:  # the last single root of an odd degree
            m = REAL_ROOT.fullmatch(lines[i])
            if not m:
                raise Mismatch("line %r: expected the last real root x( %d )" % (lines[i], n))
            roots.append((number(m.group(1)), number(m.group(2)), None))
            i += 1
            k += 1
            continue
        first, second = lines[i], lines[i + 1]
        m1, m2 = PAIR_ROOT.fullmatch(first), PAIR_ROOT.fullmatch(second)
        if m1 and m2:
            if m1.group(3) != b"+" or m2.group(3) != b"-":
                raise Mismatch("pair %r / %r: expected '+ i' then '- i'" % (first, second))
            if m1.group(2) != m2.group(2) or m1.group(4) != m2.group(4):
                raise Mismatch("pair %r / %r: parts differ" % (first, second))
            im = number(m1.group(4))
            if im < 0 or m1.group(4)[:1] != b" ":
                raise Mismatch("pair %r: the imaginary part is written as a magnitude" % first)
            re_ = number(m1.group(2))
            roots.append((number(m1.group(1)), re_, im))
            roots.append((number(m2.group(1)), re_, -im))
        else:
            r1, r2 = REAL_ROOT.fullmatch(first), REAL_ROOT.fullmatch(second)
            if not (r1 and r2):
                raise Mismatch("lines %r / %r: expected the two roots x( %d ) and x( %d )"
                               % (first, second, k, k + 1))
            roots.append((number(r1.group(1)), number(r1.group(2)), None))
            roots.append((number(r2.group(1)), number(r2.group(2)), None))
        i += 2
        k += 2
    numbers = [r[0] for r in roots]
    if numbers != list(range(1, n + 1)):
        raise Mismatch("root numbers %r, expected 1 ... %d" % (numbers, n))
    return roots, i


def check_roots(a, roots):
    n = len(a) - 1
    corrections = []
    for k, re_, im in roots:
        z = (re_, im or Fraction(0))
        p, d = poly_and_derivative(a, z)
        if abs2(d) == 0:
            raise Mismatch("root %d: p'(z) = 0" % k)
        limit = NEWTON_TOLERANCE ** 2 * max(Fraction(1), abs2(z))
        ratio = abs2(p) / abs2(d)
        if ratio > limit:
            raise Mismatch("root %d = %s + i %s: Newton correction %.3g, above %.3g"
                           % (k, float(re_), float(z[1]), sqrt_fraction(ratio),
                              sqrt_fraction(limit)))
        corrections.append(sqrt_fraction(ratio))
    for i in range(n):
        for j in range(i + 1, n):
            zi = (roots[i][1], roots[i][2] or 0)
            zj = (roots[j][1], roots[j][2] or 0)
            gap = math.hypot(float(zi[0] - zj[0]), float(zi[1] - zj[1]))
            if gap <= 2 * (corrections[i] + corrections[j]):
                raise Mismatch("roots %d and %d are the same root" % (i + 1, j + 1))
    return max(corrections)


def check_values(a, roots, lines):
    worst = 0.0
    for (k, re_, im), text in zip(roots, lines):
        m = VALUE.fullmatch(text)
        if not m or number(m.group(1)) != k:
            raise Mismatch("line %r: expected VALORE di P (x( %d )):" % (text, k))
        x = snapped(re_)
        y = snapped(im) if im is not None else Fraction(0)
        p, d = poly_and_derivative(a, (x, y))
        size = sqrt_fraction(abs2((x, y)))
        terms = sum(abs(float(c)) * size ** (len(a) - 1 - i) for i, c in enumerate(a))
        bound = 1e-13 * terms + 2e-15 * sqrt_fraction(abs2(d)) * max(1.0, size)
        written_p = number(m.group(2))
        error = abs(float(written_p - p[0]))
        if y == 0:
            if m.group(3):
                raise Mismatch("line %r: imaginary part 0, P alone expected" % text)
        else:
            if not m.group(3):
                raise Mismatch("line %r: imaginary part %s, P and Q expected" % (text, float(y)))
            written_q = number(m.group(4))
            if m.group(4)[:1] != b" ":
                raise Mismatch("line %r: Q is written as a magnitude" % text)
            q = written_q if m.group(3) == b" +" else -written_q
            if m.group(3) == b" -" and p[1] >= bound:
                raise Mismatch("line %r: Q = %.3g is not below 0" % (text, float(p[1])))
            if m.group(3) == b" +" and p[1] <= -bound:
                raise Mismatch("line %r: Q = %.3g is below 0" % (text, float(p[1])))
            error = max(error, abs(float(q - p[1])))
        if error > bound:
            raise Mismatch("line %r: residual differs from p(x) by %.3g, above %.3g"
                           % (text, error, bound))
        worst = max(worst, error)
    return worst


def first_difference(want, got):
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            return i
    return min(len(want), len(got))


def check(expected, actual):
    m = re.search(rb"^@ROOTS ([^@]*)@\r\n", expected, re.M)
    prefix, suffix = expected[:m.start()], expected[m.end():]
    a = [Fraction(t.decode()) for t in m.group(1).split()]
    n = len(a) - 1
    if not actual.startswith(prefix):
        at = first_difference(prefix, actual)
        raise Mismatch("before the roots, at byte %d: expected %r, got %r"
                       % (at, prefix[max(0, at - 40):at + 40], actual[max(0, at - 40):at + 40]))
    if not actual.endswith(suffix) or len(actual) < len(prefix) + len(suffix):
        at = first_difference(suffix[::-1], actual[::-1])
        raise Mismatch("after the roots, %d bytes from the end: expected %r, got %r"
                       % (at, suffix[-at - 40:][:80], actual[-at - 40:][:80]))
    block = actual[len(prefix):len(actual) - len(suffix)]
    if not block.endswith(b"\r\n"):
        raise Mismatch("the root block does not end with a line end: %r" % block[-80:])
    lines = block[:-2].split(b"\r\n")
    roots, used = parse_roots(lines, n)
    rest = lines[used:]
    if rest[:4] != VERIFY_HEADING or len(rest) != 4 + n:
        raise Mismatch("after the root lines: expected the verification heading and %d lines, "
                       "got %r" % (n, rest[:6]))
    worst_root = check_roots(a, roots)
    worst_value = check_values(a, roots, rest[4:])
    pairs = sum(1 for r in roots if r[2] is not None) // 2
    print("check_roots: %d roots (%d complex pairs), largest Newton correction %.3g, "
          "largest residual difference %.3g" % (n, pairs, worst_root, worst_value))


def main():
    with open(sys.argv[1], "rb") as f:
        expected = f.read()
    with open(sys.argv[2], "rb") as f:
        actual = f.read()
    try:
        check(expected, actual)
    except (Mismatch, IndexError) as e:
        print("FAIL: %s" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
