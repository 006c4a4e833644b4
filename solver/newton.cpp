#include "solver/newton.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>

#include "solver/polynomial_size.h"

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

void notify_step(const SolverObserver* observer, const SolverState& state, std::int32_t counter, single x, single y,
                 bool counted, DerivativeKind derivative) {
    if (observer == nullptr || observer->newton_step == nullptr) {
        return;
    }
    const NewtonStepEvent event{.number = counted ? counter : counter + 1,
                                .x = x,
                                .y = y,
                                .value_re = state.value_re,
                                .value_im = state.value_im,
                                .corr_re = state.corr_re,
                                .corr_im = state.corr_im,
                                .counted = counted,
                                .derivative = derivative};
    observer->newton_step(observer->context, event);
}

// The larger of |x| and |y|, for finite x and y (std::fmax is a library call, for NaN's sake).
single larger_part(single x, single y) {
    const single a = std::fabs(x);
    const single b = std::fabs(y);
    return a < b ? b : a;
}

// The single's spacing at z = x + iy, squared: that of the larger of |x| and |y|, 2^(e - 23) for
// a larger part of exponent e, 2^-149 at the least, and 2^-24 where both are zero (as frexp's
// exponent 0 gives). Read from the bits: the exponent field less 23 is the spacing's own, and
// below 24 the spacing is the subnormal with bit (field - 1) set.
extended spacing_squared(single x, single y) {
    const single larger = larger_part(x, y);
    constexpr std::uint32_t SIGNIFICAND_FIELD = 23;
    const std::uint32_t field = std::bit_cast<std::uint32_t>(larger) >> SIGNIFICAND_FIELD;
    std::uint32_t bits = 0;
    if (larger == 0) {
        bits = std::bit_cast<std::uint32_t>(0x1p-24F);
    } else if (field > SIGNIFICAND_FIELD) {
        bits = (field - SIGNIFICAND_FIELD) << SIGNIFICAND_FIELD;
    } else {
        bits = 1U << (field > 0 ? field - 1 : 0);
    }
    const single spacing = std::bit_cast<single>(bits);
    return widen(spacing) * spacing;
}

// A search counts |p(z)| as rounding noise within twice what the rounding of Horner's scheme in
// singles can leave of a root: there the correction is that noise divided by p'(z), however far
// that throws it, and the evaluation's own rounding comes on top of the bound.
constexpr single SEARCH_NOISE_FACTOR = 2;

// A ceiling of that bound for every step of a search, which away from a root spares the square
// root and the second Horner pass: sum |a_k| |z|^(n-k) is at most sum |a_k| max(1, |z|)^n. It is
// taken in doubles, each operation on non-negative numbers off by at most 2^-52 of its result, a
// few dozen of them on either side, so the margin of 2^-30 covers both its rounding and the
// extended type's. A double that overflows makes the ceiling infinite and the bound is then taken
// in full; none underflows (the squares of singles, and 2 n u |a_k| for any non-zero coefficient,
// are far inside the doubles' normal range; with none the bound is zero either way).
// Where the ceiling cannot tell, the bound itself in doubles tells nearly every step: sum |a_k| r^(n-k)
// by Horner's rule at r = |z| from a double square root, each of its operations on non-negative
// numbers again off by at most 2^-52, so that the same margin of 2^-30 on either side keeps its
// answers those of the full bound. It says nothing where its bound is not a normal double far from
// the range's ends (a sum that overflowed, or one whose terms underflowed).
constexpr double BOUND_MARGIN = 0x1p-30;
constexpr double SMALLEST_TOLD = 0x1p-1000;

struct NoiseCeiling {
    int degree = 0;
    double at_unit_radius = 0;  // (2 n u sum |a_k|)^2, with the margin
    double magnitudes[MAX_COEFFICIENTS] = {};
    double factor_squared = 0;  // (2 n u)^2

    explicit NoiseCeiling(const SolverState& state) : degree(state.degree) {
        double sum = 0;
        for (int k = 0; k <= state.degree; ++k) {
            magnitudes[k] = std::fabs(static_cast<double>(state.coef[k]));
            sum += magnitudes[k];
        }
        const double factor = static_cast<double>(SEARCH_NOISE_FACTOR) * static_cast<double>(state.degree) *
                              static_cast<double>(UNIT_ROUNDOFF);
        factor_squared = factor * factor;
        const double noise = factor * sum;
        at_unit_radius = noise * noise * (1.0 + BOUND_MARGIN);
    }

    // The noise bound at z = x + iy against |p(z)|^2 = value: -1 where the value is surely within
    // it, 1 where surely above, 0 where only the full bound in the extended type can tell.
    [[nodiscard]] int estimate(single x, single y, double value) const {
        const double radius = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
        double size = magnitudes[0];
        for (int k = 1; k <= degree; ++k) {
            size = size * radius + magnitudes[k];
        }
        const double bound = factor_squared * (size * size);
        if (!(bound >= SMALLEST_TOLD && bound <= std::numeric_limits<double>::max())) {
            return 0;
        }
        if (value > bound * (1.0 + BOUND_MARGIN)) {
            return 1;
        }
        return value < bound * (1.0 - BOUND_MARGIN) ? -1 : 0;
    }

    // Whether |p(z)| at z = x + iy is surely above the search's noise bound (within_horner_noise with
    // SEARCH_NOISE_FACTOR); false says only that the bound must be taken.
    [[nodiscard]] bool surely_above(single x, single y, double value) const {
        const double radius_squared = static_cast<double>(x) * x + static_cast<double>(y) * y;
        double ceiling = at_unit_radius;
        if (radius_squared > 1) {
            // radius_squared^degree by squaring: fewer roundings than the margin allows for.
            double base = radius_squared;
            for (int exponent = degree; exponent > 0; exponent >>= 1) {
                if ((exponent & 1) != 0) {
                    ceiling *= base;
                }
                base *= base;
            }
        }
        return value > ceiling;
    }
};

// Whether |p(z)| at the start of a step is rounding noise (within_horner_noise with
// SEARCH_NOISE_FACTOR), worked out at most once for the step however many watches ask: the
// ceiling first, the full bound only where the ceiling cannot tell.
class StepNoise {
public:
    StepNoise(const SolverState& state, const NoiseCeiling& ceiling, single x, single y)
        : state_(state), ceiling_(ceiling), x_(x), y_(y) {}

    [[nodiscard]] bool surely_above() {
        if (told_ == UNASKED) {
            const double value = static_cast<double>(state_.value_re) * state_.value_re +
                                 static_cast<double>(state_.value_im) * state_.value_im;
            told_ = ceiling_.surely_above(x_, y_, value) ? 1 : ceiling_.estimate(x_, y_, value);
        }
        return told_ == 1;
    }

    [[nodiscard]] bool within() {
        if (within_ == UNASKED) {
            const bool within =
                !surely_above() && (told_ == -1 || within_horner_noise(state_.degree, state_.coef, x_, y_,
                                                                       value_squared(), SEARCH_NOISE_FACTOR));
            within_ = within ? 1 : 0;
        }
        return within_ == 1;
    }

    [[nodiscard]] extended value_squared() const {
        return widen(state_.value_re) * state_.value_re + widen(state_.value_im) * state_.value_im;
    }

private:
    const SolverState& state_;
    const NoiseCeiling& ceiling_;
    single x_;
    single y_;
    static constexpr int UNASKED = 2;
    int told_ = UNASKED;  // as NoiseCeiling::estimate tells, 1 also where the ceiling does
    int within_ = UNASKED;
};

// Watches for a search that has settled at the single's spacing. Only steps whose correction lies
// within SETTLED_SPACINGS spacings, or whose |p(z)| is rounding noise, count for a repeat; any
// other step starts the watch afresh. The long stall counts only the steps within the spacings: in
// the noise of an ill-conditioned root a search may still drift towards it. A repeat is found by
// Brent's method: the iterate is compared with a checkpoint that moves on after 1, 2, 4, ... steps,
// so a cycle of any period is met within a few of its periods at no cost per step.
struct SettleWatch {
    std::int32_t settled_steps = 0;  // consecutive steps within the spacings or the noise
    std::int32_t spacing_steps = 0;  // consecutive steps within the spacings
    bool has_checkpoint = false;
    single checkpoint_x = 0;
    single checkpoint_y = 0;
    std::int32_t since_checkpoint = 0;
    std::int32_t checkpoint_interval = 1;
    // The iterate with the smallest |p| since the checkpoint, and over the steps within the spacings.
    single cycle_best_x = 0;
    single cycle_best_y = 0;
    extended cycle_best_value = 0;
    bool cycle_has_best = false;
    single run_best_x = 0;
    single run_best_y = 0;
    extended run_best_value = 0;

    // The watch afresh. Only what a later step reads before writing it: the checkpoint and the
    // bests are written before they are read again (a whole new watch costs a block fill per step).
    void restart() {
        settled_steps = 0;
        spacing_steps = 0;
        has_checkpoint = false;
        since_checkpoint = 0;
        checkpoint_interval = 1;
        cycle_has_best = false;
        run_best_value = 0;
    }

    // The step from `from` (where p was evaluated) with squared correction `step` has led to `next`.
    // Returns whether the search has settled; the point to report is then in best_x, best_y.
    bool settled(StepNoise& noise, single from_x, single from_y, single next_x, single next_y, const extended& step,
                 single& best_x, single& best_y) {
        constexpr single SPACINGS_SQUARED = static_cast<single>(SETTLED_SPACINGS * SETTLED_SPACINGS);
        const bool within_spacings = step <= widen(SPACINGS_SQUARED) * spacing_squared(from_x, from_y);
        if (!within_spacings && !noise.within()) {
            restart();
            return false;
        }
        const extended value = noise.value_squared();
        spacing_steps = within_spacings ? spacing_steps + 1 : 0;
        if (spacing_steps == 1 || value < run_best_value) {
            run_best_x = from_x;
            run_best_y = from_y;
            run_best_value = value;
        }
        if (!cycle_has_best || value < cycle_best_value) {
            cycle_best_x = from_x;
            cycle_best_y = from_y;
            cycle_best_value = value;
            cycle_has_best = true;
        }
        ++settled_steps;
        if (has_checkpoint && next_x == checkpoint_x && next_y == checkpoint_y) {
            best_x = cycle_best_x;
            best_y = cycle_best_y;
            return true;
        }
        if (spacing_steps >= SETTLED_STEPS && larger_part(from_x, from_y) >= SETTLED_FROM) {
            best_x = run_best_x;
            best_y = run_best_y;
            return true;
        }
        if (!has_checkpoint || ++since_checkpoint == checkpoint_interval) {
            has_checkpoint = true;
            checkpoint_x = next_x;
            checkpoint_y = next_y;
            since_checkpoint = 0;
            checkpoint_interval *= 2;
            cycle_has_best = false;  // the cycle through the new checkpoint starts with its own p
        }
        return false;
    }
};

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

SearchEnd range_end(DerivativeKind derivative) {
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

// The searches newton_searches runs side by side: enough that the lanes' roundings overlap, few
// enough that their operands stay in registers or in the singles they are.
constexpr std::size_t SEARCH_LANES = std::is_same_v<extended, long double> ? 3 : 1;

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

// Leaves a correction in the state, where the search and its observer read it.
DerivativeKind kept(SolverState& state, const Correction& correction) {
    state.value_re = correction.value_re;
    state.value_im = correction.value_im;
    state.corr_re = correction.corr_re;
    state.corr_im = correction.corr_im;
    return correction.kind;
}

// newton_correction at LANES points at once on the polynomial of states[0], each lane's p(z) and
// correction left in its own state. Each lane's arithmetic is exactly correction_in_extended's; side
// by side, one lane's operations go on while another's wait on the store that rounds them.
template <std::size_t LANES>
[[gnu::always_inline]] inline void corrections(SolverState* const (&states)[LANES], const single (&x)[LANES],
                                               const single (&y)[LANES], DerivativeKind (&kinds)[LANES]) {
    const SolverState& polynomial = *states[0];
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
    for_lanes<LANES>([&](std::size_t l) { kinds[l] = kept(*states[l], correction_from(pr[l], pi[l], dr[l], di[l])); });
}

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

    // The correction at x + iy is in `state`: makes the step, counting it into `counter` where it
    // does not end the search, and says whether the search has ended (its end is then in `result`).
    // Where it has not, `result` holds the end the limit gives it there.
    [[gnu::always_inline]] bool step(SolverState& state, const NoiseCeiling& ceiling, DerivativeKind derivative,
                                     std::int32_t& counter, const SolverObserver* observer, const NoiseStop* noise) {
        const auto ended = [&](SearchEnd end) {
            result = {.end = end, .x = x, .y = y};
            return true;
        };
        if (derivative == DerivativeKind::square_overflow || derivative == DerivativeKind::square_underflow) {
            notify_step(observer, state, counter, x, y, false, derivative);
            return ended(range_end(derivative));
        }
        if (!std::isfinite(state.corr_re) || !std::isfinite(state.corr_im)) {
            notify_step(observer, state, counter, x, y, false, derivative);
            return ended(SearchEnd::left_range);
        }
        const single next_x = to_single(widen(x) - state.corr_re);
        const single next_y = to_single(widen(y) - state.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            notify_step(observer, state, counter, x, y, false, derivative);
            return ended(SearchEnd::left_range);
        }
        const single from_x = x;
        const single from_y = y;
        x = next_x;
        y = next_y;
        const extended step = widen(state.corr_re) * state.corr_re + widen(state.corr_im) * state.corr_im;
        if (step < widen(state.tolerance)) {
            notify_step(observer, state, counter, from_x, from_y, false, derivative);
            return ended(SearchEnd::converged);
        }
        StepNoise step_noise(state, ceiling, from_x, from_y);
        if (watch.settled(step_noise, from_x, from_y, next_x, next_y, step, x, y)) {
            notify_step(observer, state, counter, from_x, from_y, false, derivative);
            return ended(SearchEnd::settled);
        }
        ++counter;
        notify_step(observer, state, counter, from_x, from_y, true, derivative);
        if (noise != nullptr && noise_run.lasted(step_noise, *noise, from_x, from_y)) {
            result = {.end = SearchEnd::cap_reached, .x = x, .y = y, .noise_disc = noise_run.disc};
            return true;
        }
        result = {.end = SearchEnd::cap_reached, .x = x, .y = y};
        return false;
    }
};

}  // namespace

void square_tolerance(SolverState& state) { state.tolerance = to_single(widen(state.tolerance) * state.tolerance); }

DerivativeKind newton_correction(SolverState& state, single x, single y) {
    return kept(state, correction_at(state.coef, state.degree, x, y));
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

SearchResult newton_search(SolverState& state, single start_x, single start_y, std::int32_t& counter,
                           std::int32_t limit, const SolverObserver* observer, const NoiseStop* noise) {
    const NoiseCeiling ceiling(state);
    Walk walk(start_x, start_y);
    while (counter < limit) {
        const DerivativeKind derivative = newton_correction(state, walk.x, walk.y);
        if (walk.step(state, ceiling, derivative, counter, observer, noise)) {
            break;
        }
    }
    return walk.result;
}

void newton_searches(const SolverState& state, std::span<const SearchStart> starts, std::int32_t limit,
                     const NoiseStop* noise, std::span<SearchOutcome> outcomes) {
    if constexpr (SEARCH_LANES == 1) {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            SolverState alone = state;
            outcomes[i].counted = 0;
            outcomes[i].result =
                newton_search(alone, starts[i].x, starts[i].y, outcomes[i].counted, limit, nullptr, noise);
        }
        return;
    }
    const NoiseCeiling ceiling(state);
    // Searches side by side; each lane takes the next start point as its search ends, and the last
    // few run on alone.
    SolverState lane_state[SEARCH_LANES];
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
    // Lane l's correction is in its state: its step, and where the search ends, the lane's next one.
    const auto advance = [&](std::size_t l, DerivativeKind derivative) {
        SearchOutcome& outcome = outcomes[start_of[l]];
        if (walks[l].step(lane_state[l], ceiling, derivative, outcome.counted, nullptr, noise) ||
            outcome.counted >= limit) {
            outcome.result = walks[l].result;
            busy[l] = false;
            --busy_lanes;
            refill(l);
        }
    };
    for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
        lane_state[l] = state;
        refill(l);
    }
    while (busy_lanes == SEARCH_LANES) {
        SolverState* states[SEARCH_LANES];
        single xs[SEARCH_LANES];
        single ys[SEARCH_LANES];
        DerivativeKind kinds[SEARCH_LANES] = {};
        for_lanes<SEARCH_LANES>([&](std::size_t l) {
            states[l] = &lane_state[l];
            xs[l] = walks[l].x;
            ys[l] = walks[l].y;
        });
        corrections<SEARCH_LANES>(states, xs, ys, kinds);
        for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
            advance(l, kinds[l]);
        }
    }
    for (std::size_t l = 0; l < SEARCH_LANES; ++l) {
        while (busy[l]) {
            advance(l, newton_correction(lane_state[l], walks[l].x, walks[l].y));
        }
    }
}

void find_root(SolverState& state, const SolverObserver* observer) { store_next_root(state, observer); }

SearchEnd store_next_root(SolverState& state, const SolverObserver* observer) {
    notify_start(observer, state);
    const SearchResult result =
        newton_search(state, state.start_re, state.start_im, state.iteration_total, ITERATION_CAP, observer);
    state.root_re[state.degree] = result.x;
    state.root_im[state.degree] = result.y;
    if (observer != nullptr && observer->search_ended != nullptr) {
        observer->search_ended(observer->context,
                               {.end = result.end, .degree = state.degree, .root_re = result.x, .root_im = result.y});
    }
    return result.end;
}

}  // namespace newton
