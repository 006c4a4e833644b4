#include "explain/start_point_map.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "solver/newton.h"

namespace newton::explain {
namespace {

constexpr int HALF_COLUMNS = MAP_COLUMNS / 2;
constexpr int HALF_ROWS = MAP_ROWS / 2;
// The square reaches this much beyond the farthest root or the start point, so that the basins
// around them show.
constexpr single MARGIN = 1.25F;
// Two end points are the same root when this close, relative to max(1, |root|); roots closer than
// this show as one. Near a multiple root the searches that reach the cap without converging stop
// scattered where rounding errors throw them, up to STALLED_REACH from it.
constexpr single SAME_ROOT = 1e-2F;
constexpr single STALLED_REACH = 0.1F;

// The smallest of 1, 2, 2.5, 5 times a power of ten that is at least `reach`: the axis values stay
// short, and for a square up to 10 wide the point 1 + 1i is a grid point.
single half_width_for(single reach) {
    constexpr single STEPS[] = {1.0F, 2.0F, 2.5F, 5.0F};
    constexpr int DECADES = 38;  // 5e37 is the last candidate in the single range
    single power = 1;
    for (int decade = 0; decade < DECADES; ++decade) {
        for (const single step : STEPS) {
            const single candidate = to_single(widen(step) * power);
            if (candidate >= reach) {
                return candidate;
            }
        }
        power = to_single(widen(power) * 10.0F);
    }
    return power;
}

extended magnitude_squared(single re, single im) { return widen(re) * re + widen(im) * im; }

// The root `re + i im` is taken for, or NO_ROOT: the nearest one within `reach`.
int matching_root(const std::vector<MapRoot>& roots, single re, single im, single reach) {
    int best = NO_ROOT;
    extended best_distance = 0;
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const single dx = to_single(widen(re) - roots[j].re);
        const single dy = to_single(widen(im) - roots[j].im);
        const extended distance = magnitude_squared(dx, dy);
        const extended size = magnitude_squared(roots[j].re, roots[j].im);
        const extended scale = size > 1 ? size : extended(1);
        if (distance <= widen(reach) * reach * scale && (best == NO_ROOT || distance < best_distance)) {
            best = static_cast<int>(j);
            best_distance = distance;
        }
    }
    return best;
}

int nearest_index(single value, single step, int middle) {
    const single offset = to_single(widen(value) / step);
    return middle + static_cast<int>(std::lround(offset));
}

}  // namespace

single column_re(single half_width, int column) {
    return to_single(widen(static_cast<single>(column - HALF_COLUMNS)) * half_width /
                     widen(static_cast<single>(HALF_COLUMNS)));
}

single row_im(single half_width, int row) {
    return to_single(widen(static_cast<single>(HALF_ROWS - row)) * half_width / widen(static_cast<single>(HALF_ROWS)));
}

StartPointMap build_start_point_map(const TypedPolynomial& typed, single tolerance,
                                    const std::vector<ReportedRoot>& reported, int scale_exponent) {
    StartPointMap map;
    single reach = 1;  // the start point 1 + 1i
    for (std::size_t i = 0; i < reported.size(); ++i) {
        const ReportedRoot& root = reported[i];
        if (!is_confirmed_root(typed, root.re, root.im)) {
            continue;
        }
        reach = std::fmax(reach, std::fmax(std::fabs(root.re), std::fabs(root.im)));
        const int slot = static_cast<int>(i) + 1;
        const int known = matching_root(map.roots, root.re, root.im, SAME_ROOT);
        if (known != NO_ROOT) {
            map.roots[static_cast<std::size_t>(known)].slots.push_back(slot);
        } else if (map.roots.size() < MAP_LETTERS) {
            map.roots.push_back({root.re, root.im, {slot}});
        }
    }
    map.half_width = half_width_for(to_single(widen(reach) * MARGIN));

    TypedPolynomial searched = typed;  // the numbers the run searched
    for (int k = 0; k <= typed.degree; ++k) {
        searched.coef[k] = std::ldexp(typed.coef[k], scale_exponent);
    }
    SolverState state = make_state(searched);
    state.tolerance = tolerance;
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int column = 0; column < MAP_COLUMNS; ++column) {
            std::int32_t steps = 0;
            const SearchResult end =
                newton_search(state, column_re(map.half_width, column), row_im(map.half_width, row), steps,
                              MAP_STEP_CAP - 1);  // the step that ends a search is not counted
            const single x = end.x;
            const single y = end.y;
            int root = NO_ROOT;
            if (!left_single_range(end.end) && is_confirmed_root(typed, x, y)) {
                root = matching_root(
                    map.roots, x, y,
                    end.end == SearchEnd::converged || end.end == SearchEnd::settled ? SAME_ROOT : STALLED_REACH);
                if (root == NO_ROOT && map.roots.size() < MAP_LETTERS) {
                    root = static_cast<int>(map.roots.size());
                    map.roots.push_back({x, y, {}});
                }
            }
            map.cells[row][column] = root;
        }
    }
    const single column_step = column_re(map.half_width, HALF_COLUMNS + 1);
    const single row_step = row_im(map.half_width, HALF_ROWS - 1);
    map.start_column = nearest_index(1, column_step, HALF_COLUMNS);
    map.start_row = MAP_ROWS - 1 - nearest_index(1, row_step, HALF_ROWS);
    return map;
}

}  // namespace newton::explain
