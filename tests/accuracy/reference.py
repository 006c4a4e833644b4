"""An independent reference for the accuracy of printed roots, in double precision (numpy): the
roots of the typed polynomial (its coefficients rounded to singles), and the accuracy single
precision can attain for each: u sum |a_k| |r|^(n-k) / |p'(r)| for a simple root, u = 2^-24, and
for m roots that lie within it of their centre c, the m-th root of u sum |a_k| |c|^(n-k) /
|p^(m)(c) / m!|. The root 0 that trailing zero coefficients make is judged at the root scale."""

import math

import numpy as np

U = 2.0 ** -24


def singles(coefficients):
    return np.array(coefficients, dtype=np.float32).astype(np.float64)


def root_scale(coef):
    n = len(coef) - 1
    logs = [math.log2(abs(coef[k] / coef[0])) / k for k in range(1, n + 1) if coef[k] != 0]
    return 2.0 ** round(max(logs)) if logs else 1.0


def true_roots(coef):
    n = len(coef) - 1
    zeros = 0
    while zeros < n and coef[n - zeros] == 0:
        zeros += 1
    rest = coef[: n + 1 - zeros]
    others = np.roots(rest) if len(rest) > 1 else np.array([], dtype=complex)
    return np.concatenate([np.zeros(zeros, dtype=complex), others.astype(complex)]), zeros


def size(coef, radius):
    return float(np.polyval(np.abs(coef), radius))


def taylor(coef, centre, m):
    """p^(m)(centre) / m!"""
    derivative = np.polyder(coef, m) if m > 0 else coef
    return np.polyval(derivative, centre) / math.factorial(m)


def attainable(coef, roots, zeros):
    n = len(coef) - 1
    out = []
    for i, r in enumerate(roots):
        if i < zeros:
            out.append((U * size(coef, root_scale(coef)) / abs(coef[n - zeros])) ** (1.0 / zeros))
            continue
        order = np.argsort(np.abs(roots - r), kind="stable")
        best = math.inf
        for m in range(1, n + 1):
            group = roots[order[:m]]
            centre = group.mean()
            d = abs(taylor(coef, centre, m))
            if d == 0:
                continue
            acc = (U * size(coef, abs(centre)) / d) ** (1.0 / m)
            # The largest group that single precision cannot tell apart sets the accuracy.
            if m == 1 or np.max(np.abs(group - centre)) <= acc:
                best = acc
        out.append(best)
    return np.array(out)


def errors(coefficients, printed):
    """Each printed root's distance to the true root it is paired with, over that root's
    attainable accuracy; printed roots are paired with distinct true roots, nearest pairs first."""
    coef = singles(coefficients)
    roots, zeros = true_roots(coef)
    acc = attainable(coef, roots, zeros)
    ratio = np.full(len(printed), math.inf)
    for i, j, distance in distinct_pairs(printed, roots):
        ratio[i] = distance / acc[j] if acc[j] > 0 else (0.0 if distance == 0 else math.inf)
    return ratio


def distinct_pairs(printed, roots):
    """Printed roots paired with distinct true roots, nearest pairs first: (line, root, distance)."""
    distance = np.abs(np.asarray(printed, dtype=complex)[:, None] - np.asarray(roots)[None, :])
    used_p, used_r, pairs = set(), set(), []
    for flat in np.argsort(distance, axis=None, kind="stable"):
        i, j = divmod(int(flat), len(roots))
        if i in used_p or j in used_r:
            continue
        used_p.add(i)
        used_r.add(j)
        pairs.append((i, j, float(distance[i, j])))
    return pairs


def exact_roots(coefficients, known=None):
    """The roots of the typed polynomial: the known roots where the coefficients built from them are
    exact in single precision, else mpmath's, in enough precision for a root of multiplicity 9."""
    typed = [float(np.float32(c)) for c in coefficients]
    if known is not None and all(t == c for t, c in zip(typed, coefficients)):
        return np.array(known, dtype=complex)
    import mpmath

    n = len(typed) - 1
    zeros = 0
    while zeros < n and typed[n - zeros] == 0:
        zeros += 1
    rest = typed[: n + 1 - zeros]
    found = []
    if len(rest) > 1:
        with mpmath.workdps(60):
            found = [complex(r) for r in mpmath.polyroots(rest, maxsteps=2000, extraprec=2000)]
    return np.array([0j] * zeros + found, dtype=complex)


def promise_scale(coef):
    """The root scale R as the verdict takes it: max over k of (|a_k / a_0| / C(n, k))^(1/k),
    rounded down to a power of two; 0 for a X^n, which has none (its root 0 is weighed against |z|)."""
    n = len(coef) - 1
    logs = [math.log2(abs(coef[k] / coef[0]) / math.comb(n, k)) / k for k in range(1, n + 1) if coef[k] != 0]
    return 2.0 ** math.floor(max(logs)) if logs else 0.0


def simple_accuracy(coef, root):
    """2 n u S(|r|) / |p'(r)|: what singles attain for a simple root; infinite where p'(r) is 0."""
    n = len(coef) - 1
    derivative = abs(np.polyval(np.polyder(coef), root))
    return math.inf if derivative == 0 else 2 * n * U * size(coef, abs(root)) / derivative
