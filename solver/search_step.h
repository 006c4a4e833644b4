#pragma once

// One Newton search between its steps, shared by the search alone (newton.cpp) and the searches
// side by side (side_by_side_searches.cpp): each step's rules, what it watches and how it ends.
// Defined here, inline, for the search's loop.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "solver/newton.h"
#include "solver/noise_bound.h"
#include "solver/settle_watch.h"

namespace newton {

inline void notify_step(const SolverObserver* observer, const Correction& correction, std::int32_t counter, single x,
                        single y, bool counted) {
    if (observer == nullptr || observer->newton_step == nullptr) {
        return;
    }
    const NewtonStepEvent event{.number = counted ? counter : counter + 1,
                                .x = x,
                                .y = y,
                                .value_re = correction.value_re,
                                .value_im = correction.value_im,
                                .corr_re = correction.corr_re,
                                .corr_im = correction.corr_im,
                                .counted = counted,
                                .derivative = correction.derivative};
    observer->newton_step(observer->context, event);
}

inline SearchEnd range_end(DerivativeKind derivative) {
    switch (derivative) {
        case DerivativeKind::square_overflow:
            return SearchEnd::derivative_overflow;
        case DerivativeKind::square_underflow:
            return SearchEnd::derivative_underflow;
        case DerivativeKind::ordinary:
        case DerivativeKind::zero:
            break;
    }
    return SearchEnd::left_range;
}

// The steps in a row that started in the noise of one disc.
struct NoiseRun {
    int disc = -1;
    std::int32_t steps = 0;

    // The step from x + iy, where p was evaluated, has been made: whether it completes the stop's
    // steps in the noise of one disc.
    bool lasted(StepNoise& noise, const NoiseStop& stop, single x, single y) {
        int holding = -1;
        if (!noise.surely_above()) {
            for (std::size_t j = 0; j < stop.discs.size() && holding < 0; ++j) {
                const single dx = to_single(widen(x) - stop.discs[j].centre_re);
                const single dy = to_single(widen(y) - stop.discs[j].centre_im);
                if (widen(dx) * dx + widen(dy) * dy <= stop.discs[j].radius_squared) {
                    holding = static_cast<int>(j);
                }
            }
        }
        if (holding < 0 || !noise.within()) {
            steps = 0;
            return false;
        }
        steps = holding == disc ? steps + 1 : 1;
        disc = holding;
        return steps >= stop.steps;
    }
};

// One search between its steps: where it is, what it has watched, and how it ended if it has.
struct Walk {
    SettleWatch watch;
    SearchResult result;
    NoiseRun noise_run;
    single x = 0;
    single y = 0;

    Walk() = default;
    // A search from x + iy that has made no step: the end the limit gives it there.
    Walk(single start_x, single start_y) : result{.x = start_x, .y = start_y}, x(start_x), y(start_y) {}

    // `correction` is newton_correction at x + iy on the polynomial in `state`: makes the step,
    // counting it into `counter` where it does not end the search, and says whether the search has
    // ended (its end is then in `result`). Where it has not, `result` holds the end the limit gives
    // it there.
    [[gnu::always_inline]] bool step(const SolverState& state, const NoiseCeiling& ceiling,
                                     const Correction& correction, std::int32_t& counter,
                                     const SolverObserver* observer, const NoiseStop* noise) {
        const auto ended = [&](SearchEnd end) {
            result = {.end = end, .x = x, .y = y};
            return true;
        };
        const DerivativeKind derivative = correction.derivative;
        if (derivative == DerivativeKind::square_overflow || derivative == DerivativeKind::square_underflow) {
            notify_step(observer, correction, counter, x, y, false);
            return ended(range_end(derivative));
        }
        if (!std::isfinite(correction.corr_re) || !std::isfinite(correction.corr_im)) {
            notify_step(observer, correction, counter, x, y, false);
            return ended(SearchEnd::left_range);
        }
        const single next_x = to_single(widen(x) - correction.corr_re);
        const single next_y = to_single(widen(y) - correction.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            notify_step(observer, correction, counter, x, y, false);
            return ended(SearchEnd::left_range);
        }
        const single from_x = x;
        const single from_y = y;
        x = next_x;
        y = next_y;
        const extended step =
            widen(correction.corr_re) * correction.corr_re + widen(correction.corr_im) * correction.corr_im;
        if (step < widen(state.tolerance)) {
            notify_step(observer, correction, counter, from_x, from_y, false);
            return ended(SearchEnd::converged);
        }
        StepNoise step_noise(state, ceiling, correction.value_re, correction.value_im, from_x, from_y);
        if (watch.settled(step_noise, from_x, from_y, next_x, next_y, step, x, y)) {
            notify_step(observer, correction, counter, from_x, from_y, false);
            return ended(SearchEnd::settled);
        }
        ++counter;
        notify_step(observer, correction, counter, from_x, from_y, true);
        if (noise != nullptr && noise_run.lasted(step_noise, *noise, from_x, from_y)) {
            result = {.end = SearchEnd::cap_reached, .x = x, .y = y, .noise_disc = noise_run.disc};
            return true;
        }
        result = {.end = SearchEnd::cap_reached, .x = x, .y = y};
        return false;
    }
};

}  // namespace newton
