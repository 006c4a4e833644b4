#pragma once

// Whether |p(z)| at a search's iterate is rounding noise: within twice what the rounding of
// Horner's scheme in singles can leave of a root (within_horner_noise with SEARCH_NOISE_FACTOR).
// The search asks at nearly every step, so the bound is told cheaply where it can be: first by a
// ceiling, then by the bound in doubles, and only where neither can tell by the bound itself in the
// extended type. Defined here, inline, for the search's loop.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "solver/polynomial_size.h"
#include "solver/solver_state.h"

namespace newton {

// A search counts |p(z)| as rounding noise within twice what the rounding of Horner's scheme in
// singles can leave of a root: there the correction is that noise divided by p'(z), however far
// that throws it, and the evaluation's own rounding comes on top of the bound.
inline constexpr single SEARCH_NOISE_FACTOR = 2;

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
inline constexpr double BOUND_MARGIN = 0x1p-30;
inline constexpr double SMALLEST_TOLD = 0x1p-1000;

// What is known of |p(z)| against the noise bound at a step.
enum class NoiseTold : std::uint8_t {
    unasked,        // nothing yet
    surely_within,  // the bound in doubles says so
    surely_above,   // the ceiling or the bound in doubles says so
    unsure,         // only the full bound in the extended type can tell
};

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

    // The noise bound at z = x + iy against |p(z)|^2 = value, by the bound in doubles: surely
    // within, surely above, or unsure.
    [[nodiscard]] NoiseTold estimate(single x, single y, double value) const {
        const double radius = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
        double size = magnitudes[0];
        for (int k = 1; k <= degree; ++k) {
            size = size * radius + magnitudes[k];
        }
        const double bound = factor_squared * (size * size);
        if (!(bound >= SMALLEST_TOLD && bound <= std::numeric_limits<double>::max())) {
            return NoiseTold::unsure;
        }
        if (value > bound * (1.0 + BOUND_MARGIN)) {
            return NoiseTold::surely_above;
        }
        return value < bound * (1.0 - BOUND_MARGIN) ? NoiseTold::surely_within : NoiseTold::unsure;
    }

    // Whether |p(z)| at z = x + iy is surely above the search's noise bound; false says only that
    // the bound must be taken.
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

// Whether |p(z)| = |value_re + i value_im| at the start of a step from z = x + iy is rounding
// noise, worked out at most once for the step however many watches ask: the ceiling first, the
// full bound only where the ceiling cannot tell.
class StepNoise {
public:
    StepNoise(const SolverState& state, const NoiseCeiling& ceiling, single value_re, single value_im, single x,
              single y)
        : state_(state), ceiling_(ceiling), value_re_(value_re), value_im_(value_im), x_(x), y_(y) {}

    [[nodiscard]] bool surely_above() {
        if (told_ == NoiseTold::unasked) {
            const double value =
                static_cast<double>(value_re_) * value_re_ + static_cast<double>(value_im_) * value_im_;
            told_ = ceiling_.surely_above(x_, y_, value) ? NoiseTold::surely_above : ceiling_.estimate(x_, y_, value);
        }
        return told_ == NoiseTold::surely_above;
    }

    [[nodiscard]] bool within() {
        if (!within_) {
            within_ = !surely_above() &&
                      (told_ == NoiseTold::surely_within ||
                       within_horner_noise(state_.degree, state_.coef, x_, y_, value_squared(), SEARCH_NOISE_FACTOR));
        }
        return *within_;
    }

    [[nodiscard]] extended value_squared() const { return widen(value_re_) * value_re_ + widen(value_im_) * value_im_; }

private:
    const SolverState& state_;
    const NoiseCeiling& ceiling_;
    single value_re_;
    single value_im_;
    single x_;
    single y_;
    NoiseTold told_ = NoiseTold::unasked;
    std::optional<bool> within_;
};

}  // namespace newton
