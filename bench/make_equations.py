#!/usr/bin/env python3
"""make_equations.py: a redirected-input file of many equations for the whole-process figures.

Writes to standard output, with LF line ends, COUNT equations (default 1000) of degrees 2 to
MAX_DEGREE (default 10), each degree as often as the others: the degree, its n+1 coefficients,
a leading one from 1 to 9 and the others from -9 to 9, all whole numbers from a fixed seed,
then SI to go on, and an empty answer after the last equation to end the run. Every equation
of this kind is solved by the first starts of the search within milliseconds.

    bench/make_equations.py [COUNT [MAX_DEGREE [SEED]]] > equations.in
"""
import random
import sys


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    max_degree = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    degrees = list(range(2, max_degree + 1))
    lines = []
    for k in range(count):
        n = degrees[k % len(degrees)]
        lines.append(str(n))
        lines.append(str(rng.randint(1, 9)))
        lines.extend(str(rng.randint(-9, 9)) for _ in range(n))
        lines.append("SI" if k + 1 < count else "")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
