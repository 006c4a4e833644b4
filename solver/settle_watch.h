#pragma once

// The watch that ends a search which has gone as far as singles go: it settled at the single's
// spacing, where the stopping test can be met only by luck. Defined here, inline, for the search's
// loop.

#include <bit>
#include <cmath>
#include <cstdint>

#include "arithmetic/extended.h"
#include "solver/noise_bound.h"

namespace newton {

// From |z| = 8 on a single's spacing exceeds half the tolerance, and two neighbouring singles
// around a root give corrections of about two spacings: the stopping test is then met only by luck.
// A search whose corrections stay within SETTLED_SPACINGS spacings at z, or whose |p(z)| is no more
// than twice the rounding of Horner's scheme in singles can leave at a root, has gone as far as
// singles go. It ends where its iterate repeats exactly (the stopping test can never be met from there),
// and, where max(|x|, |y|) is at least SETTLED_FROM, once that has lasted SETTLED_STEPS steps.
inline constexpr int SETTLED_SPACINGS = 4;
inline constexpr std::int32_t SETTLED_STEPS = 64;
inline constexpr single SETTLED_FROM = 8;

// The larger of |x| and |y|, for finite x and y (std::fmax is a library call, for NaN's sake).
inline single larger_part(single x, single y) {
    const single a = std::fabs(x);
    const single b = std::fabs(y);
    return a < b ? b : a;
}

// The single's spacing at z = x + iy, squared: that of the larger of |x| and |y|, 2^(e - 23) for
// a larger part of exponent e, 2^-149 at the least, and 2^-24 where both are zero (as frexp's
// exponent 0 gives). Read from the bits: the exponent field less 23 is the spacing's own, and
// below 24 the spacing is the subnormal with bit (field - 1) set.
inline extended spacing_squared(single x, single y) {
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

}  // namespace newton
