#pragma once

// Newton's method on a polynomial of singles with every value held in the extended type: no value
// is rounded to a single, so the singles' range and spacing play no part. The companion draws the
// method's own basins with it, and follows a search on where singles stopped it.

#include <cstdint>

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

struct ExtendedSearch {
    // converged (the last correction's square below the state's tolerance), cap_reached, or
    // left_range where a value went beyond even the extended range.
    SearchEnd end = SearchEnd::cap_already_used;
    extended x = 0;
    extended y = 0;
    std::int32_t counted = 0;  // the steps made, but the one that ends the search
    // |dz| of the last step over that of the one before (0 until two steps were made): a search that
    // the cap stops on its way to a root of multiplicity m takes steps about (m - 1)/m as long as
    // the ones before.
    double last_ratio = 0;
};

// Newton's method on the polynomial in `state` from x + iy, counting every step but the one that
// ends it, as long as the count is below `limit`: the single search's stop rule, and where p'(z)
// is 0 and p(z) is not, the same fixed move.
ExtendedSearch extended_newton_search(const SolverState& state, extended x, extended y, std::int32_t limit);

// Whether extended_newton_search from x + iy on the polynomial in `state` surely ends by the cap
// `limit` still far from every root: beyond 8 times the Cauchy bound R of the roots, each step
// shrinks |z| by a factor of at least 1 - 7/(6n) (p'(z)/p(z) is n/z within 1/7), and the steps
// from |z| down to 8R are more than the limit. A picture zoomed far out is full of such searches,
// which the software type would spend the whole cap on.
bool beyond_return(const SolverState& state, single x, single y, std::int32_t limit);

}  // namespace newton
