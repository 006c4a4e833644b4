#pragma once

// How a search approached its root, read from the sizes of its successive corrections, phase by
// phase. Near a simple root each correction is about the square of the one before (a quadratic
// end); near a root of multiplicity m, or from far off a group of m close roots, the corrections
// shrink by a steady ratio q = (m - 1) / m, so m = 1 / (1 - q) (a linear approach). Once the
// residual is within the rounding error of its own evaluation (the rounding floor), the
// corrections are rounding noise and tell nothing: a steady ratio must begin before it.

#include <cstdint>
#include <vector>

#include "arithmetic/extended.h"
#include "solver/solver_observer.h"

namespace newton::explain {

struct StepSize {
    single correction = 0;  // |p(z)/p'(z)|
    bool at_floor = false;  // |p(z)| within the rounding error Horner's rule may make at z
};

struct ConvergenceEstimate {
    // The longest steady run of ratios that began before the rounding floor.
    bool linear = false;
    single ratio = 0;
    single multiplicity_value = 1;  // 1 / (1 - ratio), at most MAX_DEGREE
    // The corrections fell faster than linearly in the last steps before the rounding floor.
    bool quadratic_end = false;
    // Steps between the linear run and the final approach that ends quadratically, the last of them
    // at the rounding floor: near a multiple root rounding errors may throw a search about until
    // it reaches some root from elsewhere.
    int noise_before_end = 0;
    // Steps made after the last phase above, where the corrections are rounding noise.
    int steps_in_noise = 0;
};

// Steps after the last phase up to this many are the search's last and tell nothing.
inline constexpr int NOISE_STEPS_TOLD = 3;

ConvergenceEstimate estimate_convergence(const std::vector<StepSize>& steps);

// What a root's verdict says of its search's approach. The phases tell nothing where the search
// made no step, left the single range, ended neither at a root nor by a phase, or ended short of a
// root with no root surely near it.
enum class Approach : std::uint8_t {
    no_convergence,
    linear_then_quadratic,
    linear,
    quadratic,
    no_steady_approach,  // it ended at a root with no phase to tell
};
Approach approach_of(const ConvergenceEstimate& estimate, SearchEnd end, bool near_root);

// The size of a step's correction, and whether its residual lies within n u sum |a_k| |z|^(n-k)
// (u = 2^-24) of zero, for the polynomial the search was given.
StepSize step_size(const SearchStartEvent& start, const NewtonStepEvent& step);

}  // namespace newton::explain
