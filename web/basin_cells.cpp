#include "web/basin_cells.h"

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
        if (distance <= widen(reach) * reach * scale && (best == explain::NO_ROOT || distance < best_distance)) {
            best = static_cast<int>(j);
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

single grid_point(single centre, single half_width, int grid_size, int position) {
    if (grid_size < 2) {
        return centre;
    }
    const extended offset = widen(static_cast<single>(2 * position - (grid_size - 1))) * half_width /
                            widen(static_cast<single>(grid_size - 1));
    return to_single(offset + centre);
}

BasinSearch::BasinSearch(const TypedPolynomial& typed, single tolerance, const explain::StartPointMap& map)
    : typed_(typed), map_(map) {
    state_.degree = typed.degree;
    for (int k = 0; k <= typed.degree; ++k) {
        state_.coef[k] = typed.coef[k];
    }
    state_.tolerance = tolerance;
}

BasinCell BasinSearch::from(single re, single im) {
    single x = re;
    single y = im;
    for (int step = 1; step <= explain::MAP_STEP_CAP; ++step) {
        newton_correction(state_, x, y);
        if (!std::isfinite(state_.corr_re) || !std::isfinite(state_.corr_im)) {
            return {explain::NO_ROOT, step};
        }
        const single next_x = to_single(widen(x) - state_.corr_re);
        const single next_y = to_single(widen(y) - state_.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            return {explain::NO_ROOT, step};
        }
        x = next_x;
        y = next_y;
        if (magnitude_squared(state_.corr_re, state_.corr_im) < widen(state_.tolerance)) {
            const bool root = is_confirmed_root(typed_, x, y);
            return {root ? matching_root(map_.roots, x, y, SAME_ROOT) : explain::NO_ROOT, step};
        }
    }
    const bool root = is_confirmed_root(typed_, x, y);
    return {root ? matching_root(map_.roots, x, y, STALLED_REACH) : explain::NO_ROOT, explain::MAP_STEP_CAP};
}

std::vector<Iterate> BasinSearch::course(single re, single im) {
    std::vector<Iterate> iterates{{re, im}};
    single x = re;
    single y = im;
    for (int step = 1; step <= explain::MAP_STEP_CAP; ++step) {
        newton_correction(state_, x, y);
        const single next_x = to_single(widen(x) - state_.corr_re);
        const single next_y = to_single(widen(y) - state_.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            break;
        }
        x = next_x;
        y = next_y;
        iterates.push_back({x, y});
        if (magnitude_squared(state_.corr_re, state_.corr_im) < widen(state_.tolerance)) {
            break;
        }
    }
    return iterates;
}

}  // namespace newton::web
