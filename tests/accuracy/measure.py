#!/usr/bin/env python3
"""Measures the promise of the report on families of polynomials built from known roots: unmarked
lines farther from their true root than ACCURACY_FACTOR times its attainable accuracy (by the
double-precision reference of reference.py), marked lines within it, and reports that differ from
another build's. Run by hand (Debian's python3-numpy and python3-mpmath):

    tests/accuracy/measure.py build/tests/solve_many [other/solve_many] [--count N] [--seed S]

With --promise it checks what an unmarked line promises instead, against roots known exactly or
found by mpmath: a true root within 1e-3 rho of every unmarked line (rho the larger of |z| and the
root scale), and every root within it in a report without marks; it counts the false alarms
(marked lines within 2 n u S / |p'| of a simple root) and the reports right with exit 0, and
exits 1 on any unmarked line that breaks the promise.
"""

import argparse
import collections
import math
import os
import random
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import reference  # noqa: E402

FACTOR = 10


def from_roots(roots, lead=1.0):
    coef = np.poly(np.array(roots, dtype=complex)).real * lead
    return [float(c) for c in coef]


def real_roots(rng, count, low, high):
    return [rng.choice((-1, 1)) * 10 ** rng.uniform(math.log10(low), math.log10(high)) for _ in range(count)]


def ordinary_roots(rng, degree):
    roots = []
    while len(roots) < degree:
        if degree - len(roots) >= 2 and rng.random() < 0.4:
            z = complex(rng.uniform(-3, 3), rng.uniform(0.05, 3))
            roots += [z, z.conjugate()]
        else:
            roots.append(rng.uniform(-4, 4))
    return roots


def separated(rng, count, low, high):
    """Real roots of magnitude low..high, each at least 10% from the others."""
    while True:
        roots = real_roots(rng, count, low, high)
        if all(abs(a - b) > 0.1 * max(abs(a), abs(b)) for i, a in enumerate(roots) for b in roots[i + 1:]):
            return roots


def family(name, rng):
    if name == "small quadratic":  # two real roots of one sign, the smaller in 1e-4..1e-3
        a = 10 ** rng.uniform(-4, -3)
        b = a * rng.uniform(1.2, 10)
        s = rng.choice((-1, 1))
        return from_roots([s * a, s * b])
    if name == "shrunk":  # ordinary roots shrunk by 10^-1..10^-6
        degree = rng.randint(2, 9)
        shrink = 10 ** -rng.uniform(1, 6)
        return from_roots([z * shrink for z in ordinary_roots(rng, degree)], rng.uniform(0.5, 5))
    if name == "stretched":  # ordinary roots stretched by 10..1e4
        degree = rng.randint(2, 6)
        stretch = 10 ** rng.uniform(1, 4)
        return from_roots([z * stretch for z in ordinary_roots(rng, degree)])
    if name == "large separated":  # well-separated real roots of magnitude 10..1e4, degree 2 to 4
        return from_roots(separated(rng, rng.randint(2, 4), 10, 1e4))
    if name == "x^2 - c":
        return [1.0, 0.0, -(10 ** rng.uniform(2, 12))]
    if name == "degree 9 products":  # known roots over decades, some repeated
        roots = []
        while len(roots) < 9:
            r = rng.choice((-1, 1)) * rng.choice((0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7)) * rng.choice((1, 1, 1, 0.1, 10))
            roots += [r] * min(9 - len(roots), rng.choice((1, 1, 1, 2, 3)))
        return from_roots(roots)
    if name == "multiple":  # (X - r)^m (X - s)
        m = rng.randint(1, 4)
        r = rng.uniform(-3, 3)
        s = r + rng.choice((-1, 1)) * rng.uniform(0.5, 4)
        return from_roots([r] * m + [s])
    if name == "ordinary":
        return from_roots(ordinary_roots(rng, rng.randint(2, 9)), rng.uniform(0.5, 5))
    if name == "wide coefficients":  # coefficients spanning 10^-37..10^37
        degree = rng.randint(1, 4)
        lead = 10 ** rng.uniform(-30, 30)
        roots = [z * 10 ** rng.uniform(-2, 2) for z in ordinary_roots(rng, degree)]
        return from_roots(roots, lead)
    raise ValueError(name)


FAMILIES = ["small quadratic", "shrunk", "stretched", "large separated", "x^2 - c", "degree 9 products",
            "multiple", "ordinary", "wide coefficients"]

# The families of the promise: each gives the coefficients and, where known, the roots.
CLUSTER_CENTRES = (1, 2, -0.5, 3)


def promise_family(name, rng):
    if name == "powers":  # (X - r)^m
        r = rng.choice(CLUSTER_CENTRES)
        m = rng.randint(2, 9)
        return from_roots([r] * m), [r] * m
    if name == "monomials":  # a X^n, |a| from 1e-38 to 1e38: no root scale, so no nonzero line passes
        n = rng.randint(1, 9)
        a = rng.choice((-1, 1)) * 10 ** rng.uniform(-38, 38)
        return [a] + [0.0] * n, [0.0] * n
    if name == "close small pair":  # two close small real roots beside others of their size
        size = lambda: 10 ** rng.uniform(math.log10(2.5e-4), math.log10(2.5e-3))  # noqa: E731
        first = rng.choice((-1, 1)) * size()
        roots = [first, first * (1 + rng.choice((-1, 1)) * 10 ** rng.uniform(math.log10(2.5e-4), math.log10(4e-3)))]
        others = rng.randint(0, 7)
        while len(roots) < 2 + others:
            if 2 + others - len(roots) >= 2 and rng.random() < 0.4:
                z = size() * complex(math.cos(t := rng.uniform(0.1, math.pi - 0.1)), math.sin(t))
                roots += [z, z.conjugate()]
            else:
                roots.append(rng.choice((-1, 1)) * size())
        return from_roots(roots, lead=rng.choice((-1, 1)) * 10 ** rng.uniform(-1, 1)), roots
    if name == "multiple beside simple":  # (X - r)^m times simple roots
        r = rng.choice(CLUSTER_CENTRES)
        m = rng.randint(2, 4)
        simple = []
        while len(simple) < rng.randint(1, 9 - m):
            s = rng.choice((-4, -3, -2, -1.5, -1, 0.5, 1.5, 2.5, 4, 5, 6))
            if s != r and s not in simple:
                simple.append(s)
        roots = [r] * m + simple
        return from_roots(roots), roots
    if name == "integer coefficients":
        degree = rng.randint(5, 9)
        coef = [rng.choice((-1, 1)) * rng.randint(1, 9)] + [rng.randint(-9, 9) for _ in range(degree)]
        return [float(c) for c in coef], None
    if name == "two-decimal coefficients":
        degree = rng.randint(5, 9)
        coef = [round(rng.uniform(0.5, 9.99), 2)] + [round(rng.uniform(-9.99, 9.99), 2) for _ in range(degree)]
        return coef, None
    return family(name, rng), None


PROMISE_FAMILIES = ["powers", "monomials", "multiple beside simple", "integer coefficients",
                    "two-decimal coefficients", "close small pair"]


def line_of(coef):
    return f"{len(coef) - 1} " + " ".join(f"{c:.9g}" for c in coef)


def as_written(coef):
    """The coefficients as the solver reads them from line_of: nine digits of the double, which may
    round to another single than the double itself (one spacing moves a triple root far)."""
    return [float(f"{c:.9g}") for c in coef]


def solve(program, lines):
    out = subprocess.run([program], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    return out.stdout.splitlines()


def parse(result):
    fields = result.split()
    status, total = int(fields[0]), int(fields[1])
    roots, marks = [], []
    for i in range(4, len(fields), 3):
        roots.append(complex(float(fields[i]), float(fields[i + 1])))
        marks.append(fields[i + 2] == "1")
    return status, total, roots, marks


def run_of(result):
    """The run without its judgement: the total and the roots."""
    fields = result.split()
    return [fields[1]] + [f for i, f in enumerate(fields[4:]) if i % 3 != 2]


def judge_chunk(args):
    chunk, results = args
    tally = collections.Counter()
    for coef, result in zip(chunk, results):
        coef = as_written(coef)
        status, _, roots, marks = parse(result)
        if not all(math.isfinite(c) for c in coef) or max(abs(c) for c in coef) > 3.4e38:
            continue
        tally["polynomials"] += 1
        if not roots:
            continue
        ratio = reference.errors(coef, roots)
        far = [r > FACTOR for r in ratio]
        tally["unmarked far lines"] += sum(f and not m for f, m in zip(far, marks))
        tally["marked near lines"] += sum(m and not f for f, m in zip(far, marks))
        # A report that loses a root marks every line, the right ones too: the others are false alarms.
        if result.split()[2] == "1":
            tally["marked near lines, the report whole"] += sum(m and not f for f, m in zip(far, marks))
        tally["marked lines"] += sum(marks)
        tally["lines"] += len(marks)
        tally["unmarked reports with a far root"] += status == 0 and any(far)
        tally["reports marked as a whole"] += result.split()[2] == "0"
        tally["runs scaled"] += result.split()[3] != "0"
        tally["reports with a mark"] += status != 0
        tally["reports right and unmarked"] += status == 0 and not any(far)
    return tally


def measure(program, polys, jobs):
    results = solve(program, [line_of(c) for c in polys])
    size = max(1, len(polys) // (jobs * 4))
    chunks = [(polys[i:i + size], results[i:i + size]) for i in range(0, len(polys), size)]
    total = collections.Counter()
    with ProcessPoolExecutor(jobs) as pool:
        for tally in pool.map(judge_chunk, chunks):
            total.update(tally)
    return total, results


def promise_chunk(args):
    chunk, results = args
    tally = collections.Counter()
    broken = []
    for (coef, known), result in zip(chunk, results):
        coef = as_written(coef)
        status, _, printed, marks = parse(result)
        tally["polynomials"] += 1
        if not printed:
            continue
        typed = reference.singles(coef)
        roots = reference.exact_roots(coef, known)
        scale = reference.promise_scale(typed)
        # Every root accounted for: printed lines paired with distinct roots, nearest pairs first.
        whole = all(distance <= 1e-3 * max(abs(printed[i]), scale)
                    for i, _, distance in reference.distinct_pairs(printed, roots))
        if status == 0 and not whole:
            tally["unmarked reports losing a root"] += 1
            broken.append(f"{line_of(coef)}: exit 0 but a root is lost")
        for z, marked in zip(printed, marks):
            rho = max(abs(z), scale)
            nearest = int(np.argmin(np.abs(roots - z)))
            off = abs(roots[nearest] - z)
            if not marked and off > 1e-3 * rho:
                tally["unmarked and wrong"] += 1
                broken.append(f"{line_of(coef)}: {z} is {off:.3g} from {roots[nearest]}")
            if marked:
                tally["marked lines"] += 1
                # A false alarm: in a report that holds every root, a simple root as near as singles
                # give it (where a root is lost, the lines that stand for another are rightly marked).
                others = np.delete(roots, nearest)
                accuracy = reference.simple_accuracy(typed, roots[nearest])
                simple = len(others) == 0 or np.min(np.abs(others - roots[nearest])) > 1e-3 * rho
                if whole and simple and off <= accuracy and off <= 1e-3 * rho:
                    tally["false alarms"] += 1
                    if os.environ.get("MEASURE_SHOW_ALARMS"):
                        broken.append(f"false alarm {line_of(coef)}: {z} is {off:.3g} from {roots[nearest]}")
        tally["lines"] += len(marks)
        tally["right with exit 0"] += status == 0 and whole
        tally["right"] += whole
    return tally, broken


def promise(programs, count, seed, families, jobs):
    failed = False
    for name in families:
        rng = random.Random(f"{seed}:{name}")
        polys = [promise_family(name, rng) for _ in range(count)]
        for program in programs:
            results = solve(program, [line_of(c) for c, _ in polys])
            size = max(1, len(polys) // (jobs * 4))
            chunks = [(polys[i:i + size], results[i:i + size]) for i in range(0, len(polys), size)]
            total, broken = collections.Counter(), []
            with ProcessPoolExecutor(jobs) as pool:
                for tally, lines in pool.map(promise_chunk, chunks):
                    total.update(tally)
                    broken += lines
            print(f"{name:24} {program}: " + ", ".join(f"{k} {v}" for k, v in sorted(total.items())))
            for line in broken[:10]:
                print(f"    {line}")
            failed = failed or (program == programs[0] and any(not b.startswith("false alarm") for b in broken))
        sys.stdout.flush()
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--count", type=int, default=2000, help="polynomials per family")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--families", default=None)
    parser.add_argument("--promise", action="store_true", help="check the promise of an unmarked line; exit 1 "
                        "where the first program breaks it")
    args = parser.parse_args()
    jobs = os.cpu_count() or 2
    if args.promise:
        families = args.families.split(",") if args.families else PROMISE_FAMILIES
        sys.exit(1 if promise(args.programs, args.count, args.seed, families, jobs) else 0)
    args.families = args.families or ",".join(FAMILIES)
    for name in args.families.split(","):
        rng = random.Random(f"{args.seed}:{name}")
        polys = [family(name, rng) for _ in range(args.count)]
        outputs = []
        for program in args.programs:
            tally, results = measure(program, polys, jobs)
            outputs.append(results)
            print(f"{name:18} {program}: " + ", ".join(f"{k} {v}" for k, v in sorted(tally.items())))
        # Against the last program given (the plain arithmetic, say): whole reports, and the runs
        # themselves (the roots and the total, whatever the marks).
        for program, results in zip(args.programs[:-1], outputs[:-1]):
            reports = sum(a != b for a, b in zip(results, outputs[-1]))
            runs = sum(run_of(a) != run_of(b) for a, b in zip(results, outputs[-1]))
            print(f"{name:18} {program} against {args.programs[-1]}: reports differ {reports}, runs differ {runs}"
                  f" of {len(polys)}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
