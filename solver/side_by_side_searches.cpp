#include "solver/side_by_side_searches.h"

#include <cstddef>

#include "solver/noise_bound.h"
#include "solver/search_step.h"

namespace newton {

void newton_searches(const SolverState& state, std::span<const SearchStart> starts, std::int32_t limit,
                     const NoiseStop* noise, std::span<SearchOutcome> outcomes) {
    if constexpr (SEARCH_LANES == 1) {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            outcomes[i].counted = 0;
            outcomes[i].result =
                newton_search(state, starts[i].x, starts[i].y, outcomes[i].counted, limit, nullptr, noise);
        }
        return;
    }
    const NoiseCeiling ceiling(state);
    // Searches side by side; each lane takes the next start point as its search ends, and the last
    // few run on alone.
    Walk walks[SEARCH_LANES];
    std::size_t start_of[SEARCH_LANES] = {};
    bool busy[SEARCH_LANES] = {};
    std::size_t busy_lanes = 0;
    std::size_t next = 0;
    // Starts lane l on the next start point whose search makes a step at all; the others end at once.
    const auto refill = [&](std::size_t l) {
        while (next < starts.size()) {
            const std::size_t index = next++;
            outcomes[index] = {.result = {.x = starts[index].x, .y = starts[index].y}, .counted = 0};
            if (limit > 0) {
                walks[l] = Walk(starts[index].x, starts[index].y);
                start_of[l] = index;
                busy[l] = true;
                ++busy_lanes;
                return;
            }
        }
    };
    // Lane l's correction: its step, and where the search ends, the lane's next one.
    const auto advance = [&](std::size_t l, const Correction& correction) {
        SearchOutcome& outcome = outcomes[start_of[l]];
        if (walks[l].step(state, ceiling, correction, outcome.counted, nullptr, noise) || outcome.counted >= limit) {
            outcome.result = walks[l].result;
            busy[l] = false;
            --busy_lanes;
            refill(l);
        }
    };
    for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
        refill(l);
    }
    while (busy_lanes == SEARCH_LANES) {
        single xs[SEARCH_LANES];
        single ys[SEARCH_LANES];
        Correction corrections[SEARCH_LANES];
        for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
            xs[l] = walks[l].x;
            ys[l] = walks[l].y;
        }
        newton_corrections(state, xs, ys, corrections);
        for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
            advance(l, corrections[l]);
        }
    }
    for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
        while (busy[l]) {
            advance(l, newton_correction(state, walks[l].x, walks[l].y));
        }
    }
}

}  // namespace newton
