#include "solver/newton.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "solver/noise_bound.h"
#include "solver/search_step.h"

namespace newton {
namespace {

void notify_start(const SolverObserver* observer, const SolverState& state) {
    if (observer == nullptr || observer->search_started == nullptr) {
        return;
    }
    SearchStartEvent event;
    event.degree = state.degree;
    for (int k = 0; k <= state.degree && k < MAX_COEFFICIENTS; ++k) {
        event.coef[k] = state.coef[k];
    }
    observer->search_started(observer->context, event);
}

// Tells the compiler that `value` is to be read from its memory again: on the x87 the operands
// then come as single-precision memory operands instead of widened copies spilled and reloaded
// at 80 bits, which is what limits several lanes. Nothing about the arithmetic changes.
[[maybe_unused]] inline void operand_from_memory([[maybe_unused]] single& value) {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(NEWTON_ROOTS_SOFT_EXTENDED) && \
    !defined(NEWTON_ROOTS_SOFT_EXTENDED_HALVES)
    __asm__("" : "+m"(value));
#endif
}

// Calls f(0), f(1), ..., f(LANES - 1), written out, so that the lanes' operations interleave.
template <std::size_t LANES, typename F>
[[gnu::always_inline]] inline void for_lanes(F&& f) {
    [&]<std::size_t... LANE>(std::index_sequence<LANE...>) { (f(LANE), ...); }
    (std::make_index_sequence<LANES>{});
}

// newton_correction at LANES points at once on the polynomial of `polynomial`, each lane's p(z)
// and correction into its own entry. Each lane's arithmetic is exactly the one-point scheme's; side
// by side, one lane's operations go on while another's wait on the store that rounds them.
template <std::size_t LANES>
[[gnu::always_inline]] inline void corrections(const SolverState& polynomial, const single (&x)[LANES],
                                               const single (&y)[LANES], Correction (&results)[LANES]) {
    single pr[LANES];
    single pi[LANES];
    single dr[LANES];
    single di[LANES];
    for_lanes<LANES>([&](std::size_t l) {
        pr[l] = polynomial.coef[0];
        pi[l] = 0;
        dr[l] = 0;
        di[l] = 0;
    });
    // The derivative is advanced from the previous pass's value before the value itself.
    single at_x[LANES];
    single at_y[LANES];
    for_lanes<LANES>([&](std::size_t l) {
        at_x[l] = x[l];
        at_y[l] = y[l];
    });
    for (int k = 1; k <= polynomial.degree; ++k) {
        const single coefficient = polynomial.coef[k];
        if constexpr (LANES > 1) {
            for_lanes<LANES>([&](std::size_t l) {
                operand_from_memory(at_x[l]);
                operand_from_memory(at_y[l]);
            });
        }
        for_lanes<LANES>([&](std::size_t l) {
            const auto ex = widen(at_x[l]);
            const auto ey = widen(at_y[l]);
            const single t1 = to_single((ex * dr[l] + pr[l]) - ey * di[l]);
            di[l] = to_single((ex * di[l] + pi[l]) + ey * dr[l]);
            dr[l] = t1;
            const single t2 = to_single((ex * pr[l] + coefficient) - ey * pi[l]);
            pi[l] = to_single(ex * pi[l] + ey * pr[l]);
            pr[l] = t2;
        });
    }
    for_lanes<LANES>([&](std::size_t l) { results[l] = correction_from(pr[l], pi[l], dr[l], di[l]); });
}

// newton_search, and the last correction it took where it took any (for the state's record).
SearchResult search(const SolverState& state, single start_x, single start_y, std::int32_t& counter, std::int32_t limit,
                    const SolverObserver* observer, const NoiseStop* noise, std::optional<Correction>& last) {
    const NoiseCeiling ceiling(state);
    Walk walk(start_x, start_y);
    while (counter < limit) {
        last = newton_correction(state, walk.x, walk.y);
        if (walk.step(state, ceiling, *last, counter, observer, noise)) {
            break;
        }
    }
    return walk.result;
}

}  // namespace

void square_tolerance(SolverState& state) { state.tolerance = to_single(widen(state.tolerance) * state.tolerance); }

Correction newton_correction(const SolverState& state, single x, single y) {
    return correction_at(state.coef, state.degree, x, y);
}

void newton_corrections(const SolverState& state, const single (&x)[SEARCH_LANES], const single (&y)[SEARCH_LANES],
                        Correction (&results)[SEARCH_LANES]) {
    corrections<SEARCH_LANES>(state, x, y, results);
}

RangeSide range_side(SearchEnd end) {
    switch (end) {
        case SearchEnd::left_range:
        case SearchEnd::derivative_overflow:
            return RangeSide::above;
        case SearchEnd::derivative_underflow:
            return RangeSide::below;
        case SearchEnd::converged:
        case SearchEnd::cap_reached:
        case SearchEnd::cap_already_used:
        case SearchEnd::settled:
            break;
    }
    return RangeSide::within;
}

SearchResult newton_search(const SolverState& state, single start_x, single start_y, std::int32_t& counter,
                           std::int32_t limit, const SolverObserver* observer, const NoiseStop* noise) {
    std::optional<Correction> last;
    return search(state, start_x, start_y, counter, limit, observer, noise, last);
}

SearchEnd store_next_root(SolverState& state, const SolverObserver* observer) {
    notify_start(observer, state);
    std::optional<Correction> last;
    const SearchResult result =
        search(state, state.start_re, state.start_im, state.iteration_total, ITERATION_CAP, observer, nullptr, last);
    if (last) {
        state.value_re = last->value_re;
        state.value_im = last->value_im;
        state.corr_re = last->corr_re;
        state.corr_im = last->corr_im;
    }
    state.root_re[state.degree] = result.x;
    state.root_im[state.degree] = result.y;
    if (observer != nullptr && observer->search_ended != nullptr) {
        observer->search_ended(observer->context,
                               {.end = result.end, .degree = state.degree, .root_re = result.x, .root_im = result.y});
    }
    return result.end;
}

}  // namespace newton
