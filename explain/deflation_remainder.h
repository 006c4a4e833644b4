#pragma once

// What a deflation drops: the division by X - r or by X^2 - 2xX + (x^2 + y^2) in singles leaves a
// remainder that is not zero where the root is not exact, and the quotient goes on without it.
// Worked out again here from the polynomial before the deflation, by the deflation's own
// operations, each result stored as a single as the deflation stores it.

#include "solver/solver_observer.h"

namespace newton::explain {

struct DeflationRemainder {
    bool real = false;
    // By X - r: the value b[n] of the scheme, the remainder itself (p(r) as singles give it).
    single value = 0;
    // By the quadratic factor: the last two values c[n-1] and c[n] of the scheme; the remainder is
    // c[n-1] (X - 2x) + c[n]. At degree 1 the scheme has only c[0] (the leading coefficient) and
    // c[1]: the whole polynomial is the remainder.
    single last_but_one = 0;
    single last = 0;
};

DeflationRemainder deflation_remainder(const SearchStartEvent& before, const DeflationEvent& deflation);

}  // namespace newton::explain
