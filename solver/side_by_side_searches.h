#pragma once

// Many Newton searches on one polynomial, as the companion's map runs them: on the x87 a few at a
// time side by side, so that one's arithmetic runs while another's waits on the stores that round
// it; with the software type one after another.

#include <cstdint>
#include <span>

#include "solver/newton.h"

namespace newton {

struct SearchStart {
    single x = 0;
    single y = 0;
};

// A search of newton_searches: how it ended, and the steps it counted.
struct SearchOutcome {
    SearchResult result;
    std::int32_t counted = 0;
};

// newton_search from each of `starts` on the polynomial in `state`, each counting from 0 to
// `limit`, without an observer: outcomes[i] is what newton_search from starts[i] gives, bit for bit.
void newton_searches(const SolverState& state, std::span<const SearchStart> starts, std::int32_t limit,
                     const NoiseStop* noise, std::span<SearchOutcome> outcomes);

}  // namespace newton
