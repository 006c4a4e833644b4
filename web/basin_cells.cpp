/*
 * Runs Newton searches from the points of a picture's grid and reports which of the map's roots
 * each one reached and in how many steps. The constructor prepares one solver state for all
 * searches; from() searches, has confirmed() judge the end point and matches it to a root, while
 * course() runs the same search and records its path. The typed polynomial and the map are held by
 * reference, so both must outlive the BasinSearch.
 */
#include "web/basin_cells.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "solver/newton.h"
#include "solver/verdict.h"

namespace newton::web {
namespace {

// As the companion's map judges its cells: two points are the same root when this close,
// relative to max(1, |root|), and a search stopped at the limit near a multiple root is taken for
// it from farther away.
constexpr single SAME_ROOT = 1e-2F;
constexpr single STALLED_REACH = 0.1F;

extended magnitude_squared(single re, single im) { return widen(re) * re + widen(im) * im; }

int matching_root(const std::vector<explain::MapRoot>& roots, single re, single im, single reach) {
    int best = explain::NO_ROOT;
    extended best_distance = 0;
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const single dx = to_single(widen(re) - roots[j].re);
        const single dy = to_single(widen(im) - roots[j].im);
        const extended distance = magnitude_squared(dx, dy);
        const extended size = magnitude_squared(roots[j].re, roots[j].im);
        const extended scale = size > 1 ? size : extended(1);
        // Both sides are squares, which avoids square roots: for a root at 3 and a reach of 0.01
        // the limit is 0.0001 * 9, a distance of 0.03. On a tie the lower index stays.
        if (distance <= widen(reach) * reach * scale && (best == explain::NO_ROOT || distance < best_distance)) {
            best = static_cast<int>(j);
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

single grid_point(single centre, single half_width, int grid_size, int position) {
    // A single point has no spread, and the division below would be by zero.
    if (grid_size < 2) {
        return centre;
    }
    // For 5 points, positions 0 to 4 give -4, -2, 0, 2, 4 over 4, so the offsets run from
    // -half_width to half_width.
    const extended offset = widen(static_cast<single>(2 * position - (grid_size - 1))) * half_width /
                            widen(static_cast<single>(grid_size - 1));
    return to_single(offset + centre);
}

BasinSearch::BasinSearch(const TypedPolynomial& typed, single tolerance, int scale_exponent,
                         const explain::StartPointMap& map)
    : typed_(typed), map_(map) {
    state_.degree = typed.degree;
    for (int k = 0; k <= typed.degree; ++k) {
        // A common power of two leaves the roots in place; confirmed() still judges against the
        // unscaled typed_.
        state_.coef[k] = std::ldexp(typed.coef[k], scale_exponent);
    }
    state_.tolerance = tolerance;
}

bool BasinSearch::confirmed(single re, single im) {
    // The key is the exact bit patterns, re in the upper half, so 0 and -0 are separate entries.
    const std::uint64_t key =
        (std::uint64_t{std::bit_cast<std::uint32_t>(re)} << 32U) | std::bit_cast<std::uint32_t>(im);
    const auto known = judged_.find(key);
    if (known != judged_.end()) {
        return known->second;
    }
    const bool root = is_confirmed_root(typed_, re, im);
    judged_.emplace(key, root);
    return root;
}

BasinCell BasinSearch::from(single re, single im) {
    std::int32_t steps = 0;
    const SearchResult end = newton_search(state_, re, im, steps, explain::MAP_STEP_CAP - 1);
    BasinCell cell{explain::NO_ROOT, steps + 1};  // the step that ended the search counts here
    // Otherwise the cell keeps NO_ROOT, but still its step count.
    if (!left_single_range(end.end) && confirmed(end.x, end.y)) {
        const bool close = end.end == SearchEnd::converged || end.end == SearchEnd::settled;
        cell.root = matching_root(map_.roots, end.x, end.y, close ? SAME_ROOT : STALLED_REACH);
    }
    return cell;
}

std::vector<Iterate> BasinSearch::course(single re, single im) {
    std::vector<Iterate> iterates;
    SolverObserver observer;
    observer.context = &iterates;
    observer.newton_step = [](void* context, const NewtonStepEvent& event) {
        static_cast<std::vector<Iterate>*>(context)->push_back({event.x, event.y});
    };
    std::int32_t steps = 0;
    const SearchResult end = newton_search(state_, re, im, steps, explain::MAP_STEP_CAP - 1, &observer);
    // Added after the search, so the course is never empty.
    iterates.push_back({end.x, end.y});
    return iterates;
}

}  // namespace newton::web
