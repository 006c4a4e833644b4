#!/usr/bin/env python3
"""Checks the companion's answer, the section "Корни многочлена", against mpmath on the classic
polynomials of degree 2 to 9: every printed disc must hold exactly as many true roots of the
polynomial in memory (its coefficients rounded to singles) as it claims, and the discs must add up
to the degree where the section claims the whole answer. Prints how many polynomials are proven
whole; exits 1 on any false claim. Run by hand or from CI (Debian's python3-mpmath):

    tests/accuracy/answer_check.py build/newton-roots-explain
"""

import math
import re
import subprocess
import sys

import mpmath

mpmath.mp.dps = 80


def product(*factors):
    coef = [1]
    for factor in factors:
        out = [0] * (len(coef) + len(factor) - 1)
        for i, a in enumerate(coef):
            for j, b in enumerate(factor):
                out[i + j] += a * b
        coef = out
    return coef


def chebyshev(n):
    t = [[1], [1, 0]]
    while len(t) <= n:
        a, b = t[-1], t[-2]
        t.append([2 * c for c in a] + [0])
        for i, c in enumerate(b):
            t[-1][len(t[-1]) - len(b) + i] -= c
    return t[n]


def legendre(n):
    # n! 2^n P_n has integer coefficients: (d/dx)^n (x^2 - 1)^n
    base = product(*([[1, 0, -1]] * n))
    for _ in range(n):
        base = [c * (len(base) - 1 - i) for i, c in enumerate(base[:-1])]
    g = 0
    for c in base:
        g = math.gcd(g, abs(c))
    return [c // g for c in base]


def hermite(n):
    h = [[1], [2, 0]]
    while len(h) <= n:
        k = len(h) - 1
        a, b = h[-1], h[-2]
        nxt = [2 * c for c in a] + [0]
        for i, c in enumerate(b):
            nxt[len(nxt) - len(b) + i] -= 2 * k * c
        h.append(nxt)
    return h[n]


def laguerre(n):
    # n! L_n(x) = sum_k (-1)^k C(n, k) n! / k! x^k
    return [(-1) ** k * math.comb(n, k) * math.factorial(n) // math.factorial(k) for k in range(n, -1, -1)]


def classics():
    for n in range(2, 10):
        yield f"T{n}", chebyshev(n)
        yield f"P{n}", legendre(n)
        yield f"H{n}", hermite(n)
        yield f"L{n}", laguerre(n)
        yield f"W{n}", product(*[[1, -k] for k in range(1, n + 1)])
        yield f"X^{n}-1", [1] + [0] * (n - 1) + [-1]
        yield f"X^{n}+1", [1] + [0] * (n - 1) + [1]
        yield f"(X-1)^{n}", product(*([[1, -1]] * n))
        yield f"(X+2)^2X^{n - 2}+1", [a + b for a, b in zip(product([1, 2], [1, 2], [1] + [0] * (n - 2)),
                                                            [0] * n + [1])]


def single(x):
    import struct
    return struct.unpack("f", struct.pack("f", float(x)))[0]


ROOT = re.compile(r"^r\d+=(\S+) (\S+)i(?:, \S+ (\d+))?(?: \(\S+ \S+\))?: (?:\S+ \S+ (\S+)|(.*))$")


def answer_of(program, coef):
    text = f"{len(coef) - 1}\n" + " ".join(str(c) for c in coef) + "\n"
    out = subprocess.run([program, "--size=21x11"], input=text.encode(), capture_output=True).stdout.decode()
    section = out.split("Корни многочлена\n", 1)[1].split("\n\n", 1)[0].splitlines()
    discs, whole = [], "доказаны не все корни" not in section
    for line in section:
        m = ROOT.match(line)
        if m:
            re_, im, count, radius, unproven = m.groups()
            discs.append((complex(float(re_), float(im)), int(count or 1), None if unproven else float(radius)))
    return discs, whole


def main():
    program = sys.argv[1]
    failures, proven_whole, total = [], 0, 0
    for name, coef in classics():
        total += 1
        typed = [single(c) for c in coef]
        roots = mpmath.polyroots([mpmath.mpf(c) for c in typed], maxsteps=4000, extraprec=4000)
        discs, whole = answer_of(program, coef)
        claimed = 0
        for centre, count, radius in discs:
            if radius is None:
                continue
            # The printed centre has 12 digits: its rounding is allowed on top of the radius.
            slack = 1e-11 * max(abs(centre), 1e-300)
            inside = sum(1 for r in roots if abs(complex(r) - centre) <= radius + slack)
            claimed += count
            if inside != count:
                failures.append(f"{name}: the disc at {centre} of radius {radius} holds {inside} roots, not {count}")
        if whole and claimed != len(typed) - 1:
            failures.append(f"{name}: claimed whole with {claimed} roots of {len(typed) - 1}")
        proven_whole += whole and claimed == len(typed) - 1
    print(f"the answer proven whole for {proven_whole} of {total} classic polynomials")
    for failure in failures:
        print("  " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
