#include "explain/start_point_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>

#include "explain/row_bands.h"
#include "explain/search_end.h"
#include "solver/extended_search.h"
#include "solver/newton.h"
#include "solver/polynomial_size.h"
#include "solver/root_decision.h"
#include "solver/root_scale.h"
#include "solver/same_roots.h"
#include "solver/side_by_side_searches.h"

namespace newton::explain {
namespace {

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

// The root `re + i im` is taken for, or NO_ROOT: the nearest one within `reach` relative to the
// larger of |root| and the polynomial's root scale `scale`, so that roots that are close only
// against 1 stay apart.
int matching_root(const std::vector<MapRoot>& roots, single re, single im, single reach, single scale) {
    int best = NO_ROOT;
    extended best_distance = 0;
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const single dx = to_single(widen(re) - roots[j].re);
        const single dy = to_single(widen(im) - roots[j].im);
        const extended distance = magnitude_squared(dx, dy);
        const extended size = magnitude_squared(roots[j].re, roots[j].im);
        const extended floor = widen(scale) * scale;
        const extended relative_to = size > floor ? size : floor;
        if (distance <= widen(reach) * reach * relative_to && (best == NO_ROOT || distance < best_distance)) {
            best = static_cast<int>(j);
            best_distance = distance;
        }
    }
    return best;
}

// The verdict on the end points already judged: many searches end on the same single, and
// judging a point near a multiple root is costly.
struct JudgedPoints {
    std::unordered_map<std::uint64_t, RootJudgement> verdicts;

    // `units` counts the work of each verdict worked out, as the work meter models it.
    const RootJudgement& judge(const TypedPolynomial& typed, single x, single y, long long& units) {
        const std::uint64_t key =
            static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(x)) << 32U | std::bit_cast<std::uint32_t>(y);
        const auto known = verdicts.find(key);
        if (known != verdicts.end()) {
            return known->second;
        }
        units += judgement_units(typed.degree);
        return verdicts.emplace(key, judge_root(typed, x, y)).first->second;
    }
};

// The known cluster whose disc meets the disc of a cluster's judgement: rounding errors scatter
// the end points of searches near a multiple root, and each of them stands for that root.
int same_cluster(const std::vector<MapRoot>& roots, const RootJudgement& judgement) {
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const RootDisc known{roots[j].center_re, roots[j].center_im, roots[j].radius};
        if (same_scattered_cluster(roots[j].cluster, known, judgement)) {
            return static_cast<int>(j);
        }
    }
    return NO_ROOT;
}

// Whether |p(x + i y)|, evaluated in the extended type, lies within n u sum |a_k| |z|^(n-k) of zero,
// the rounding error Horner's rule in singles may make there: singles cannot tell the point from a
// root.
bool at_rounding_floor(const TypedPolynomial& typed, single x, single y) {
    return within_horner_noise(typed.degree, typed.coef, x, y, extended_value_squared(typed.degree, typed.coef, x, y),
                               1);
}

// Whether the run's real-or-pair decision takes the point as a real root of the typed polynomial:
// the legend then prints it as the report would, with an imaginary part of 0.
bool taken_as_real(const TypedPolynomial& typed, single re, single im) {
    if (typed.degree <= 0 || typed.degree > MAX_DEGREE) {
        return false;
    }
    SolverState state = make_state(typed);
    square_tolerance(state);
    state.root_re[typed.degree] = re;
    state.root_im[typed.degree] = im;
    return is_taken_as_real(state);
}

MapRoot root_at(const TypedPolynomial& typed, single re, single im, const RootJudgement& judgement) {
    MapRoot root;
    root.re = re;
    root.im = im;
    root.real = im != 0 && taken_as_real(typed, re, im);
    root.cluster = judgement.basis == RootBasis::cluster;
    root.center_re = judgement.center_re;
    root.center_im = judgement.center_im;
    root.radius = judgement.radius;
    root.reach = judgement.reach;
    return root;
}

// The root among `roots` that an attained point with this judgement stands for: a known root
// within `reach`, else a known cluster it shares, else a new root of its own where a letter is
// left for it (added to `roots`); NO_ROOT where none is.
int known_or_new_root(const TypedPolynomial& typed, std::vector<MapRoot>& roots, single re, single im,
                      const RootJudgement& judgement, single reach, single scale) {
    int root = matching_root(roots, re, im, reach, scale);
    if (root == NO_ROOT) {
        root = same_cluster(roots, judgement);
    }
    if (root == NO_ROOT && roots.size() < MAP_LETTERS) {
        root = static_cast<int>(roots.size());
        roots.push_back(root_at(typed, re, im, judgement));
    }
    return root;
}

// The cell of the run's search from another start point with the map's cap of corrections.
MapCell cell_of(const SearchOutcome& outcome) {
    const SearchResult& result = outcome.result;
    MapCell cell;
    cell.end = result.end;
    cell.in_noise = result.noise_disc >= 0;
    cell.root = result.noise_disc;  // the index of the disc's root, for the caller to map
    const bool ended_by_a_step = result.end != SearchEnd::cap_reached && result.end != SearchEnd::cap_already_used;
    cell.steps = static_cast<int>(outcome.counted) + (ended_by_a_step ? 1 : 0);
    return cell;
}

single root_scale_of(const TypedPolynomial& typed) { return to_single(root_scale(typed.degree, typed.coef)); }

// The rows a thread searches at a time: few enough that the threads share out the dear rows (near a
// multiple root), enough that taking one is nothing beside it.
constexpr int BAND_ROWS = 4;

// A cell's search and what its root takes: how it ended, the judgement of its end point where the
// roots known before the map do not tell it.
struct SearchedCell {
    MapCell cell;
    single x = 0;
    single y = 0;
    bool at_floor = false;
    int judgement = -1;    // into its band's judgements, where judged
    bool far_out = false;  // taken on in the extended type, too far out to come back within the cap
    // Its root may come from a judgement of its end point: its search ended where one may be asked.
    bool weighed = false;
    // Not judged because a cluster its band judged before holds it: judged after all where the map's
    // roots do not (see assign_root).
    bool deferred = false;
};

// The cap of a map from the limit of its searches' counts.
int grid_cap_of(std::int32_t limit) { return static_cast<int>(limit) + 1; }

struct SearchedBand {
    std::vector<SearchedCell> cells;
    std::vector<RootJudgement> judgements;
    std::vector<std::size_t> clusters;  // those of them that found a cluster
    long long units = 0;                // the work its cells took, as the work meter models it
    bool linear = false;                // as MapFacts::linear, of these cells
};

// The steps of a search the cap stopped shrink by about this ratio or more, and stay below 1, on
// their linear way to a multiple root ((m - 1)/m for m roots together) or in from afar.
constexpr double LINEAR_FROM = 0.4;
constexpr double LINEAR_TO = 0.99;

// The discs about the known multiple roots where the map's searches end in rounding noise: within
// the wider reach of a search stopped near one, as the end points are matched.
struct NoiseDiscs {
    std::vector<NoiseDisc> discs;
    std::vector<int> roots;  // the root of each disc
    NoiseStop stop;

    NoiseDiscs(const std::vector<MapRoot>& known, single scale) {
        for (std::size_t j = 0; j < known.size(); ++j) {
            if (!known[j].cluster) {
                continue;
            }
            const extended size = magnitude_squared(known[j].re, known[j].im);
            const extended floor = widen(scale) * scale;
            const extended relative_to = size > floor ? size : floor;
            discs.push_back({.centre_re = known[j].re,
                             .centre_im = known[j].im,
                             .radius_squared = widen(STALLED_REACH) * STALLED_REACH * relative_to});
            roots.push_back(static_cast<int>(j));
        }
        stop = {.discs = discs, .steps = MAP_NOISE_STEPS};
    }
    NoiseDiscs(const NoiseDiscs&) = delete;
    NoiseDiscs& operator=(const NoiseDiscs&) = delete;
};

// The root a cell's end point reaches among `roots` without a judgement: a search that stopped in
// the noise about a multiple root reaches it; one that converged, a root within reach of its end;
// one that the cap stopped at the rounding floor, one within the wider reach of a search stopped
// near a multiple root (rounding errors scatter them so).
int root_by_place(const SearchedCell& searched, const std::vector<MapRoot>& roots, single scale) {
    const SearchEnd end = searched.cell.end;
    if (searched.cell.in_noise) {
        return searched.cell.root;
    }
    if (ended_at_root(end)) {
        return matching_root(roots, searched.x, searched.y, SAME_ROOT, scale);
    }
    return searched.at_floor ? matching_root(roots, searched.x, searched.y, STALLED_REACH, scale) : NO_ROOT;
}

// The first of the known clusters whose reach holds the point, or NO_ROOT.
int cluster_reaching(const std::vector<MapRoot>& roots, single x, single y) {
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const MapRoot& root = roots[j];
        if (root.cluster && within_cluster_reach({root.center_re, root.center_im, root.radius}, root.reach, x, y)) {
            return static_cast<int>(j);
        }
    }
    return NO_ROOT;
}

// The root a cell's end point reaches among `roots` without a judgement of its own: by its place,
// as above; else, where a judgement might be asked, the known cluster whose reach holds it, as that
// judgement would name it (a known root within reach of the end first). A cluster is so judged once
// for every search that stops scattered about it, not once a cell.
int root_without_judgement(const SearchedCell& searched, const std::vector<MapRoot>& roots, single scale) {
    const int by_place = root_by_place(searched, roots, scale);
    if (by_place != NO_ROOT || !searched.weighed) {
        return by_place;
    }
    const int cluster = cluster_reaching(roots, searched.x, searched.y);
    if (cluster == NO_ROOT) {
        return NO_ROOT;
    }
    const int near = matching_root(roots, searched.x, searched.y,
                                   ended_at_root(searched.cell.end) ? SAME_ROOT : STALLED_REACH, scale);
    return near != NO_ROOT ? near : cluster;
}

// Goes on in the extended type from the last point a search that left the single range held, with
// the steps its cap leaves it: the cell then tells the whole search. False where even this search
// leaves its range, or ends on a point beyond the singles.
bool continue_in_extended(const SolverState& state, std::int32_t limit, const SearchOutcome& outcome,
                          SearchedCell& searched, long long& units) {
    if (beyond_return(state, outcome.result.x, outcome.result.y, limit - outcome.counted)) {
        // Far out, it would spend the steps left without coming near a root: no root, as its cap has it.
        searched.cell.end = SearchEnd::cap_reached;
        searched.cell.continued = true;
        searched.cell.steps = grid_cap_of(limit);
        searched.far_out = true;
        return true;
    }
    const ExtendedSearch more =
        extended_newton_search(state, widen(outcome.result.x), widen(outcome.result.y), limit - outcome.counted);
    units += UNITS_PER_EXTENDED_STEP * more.counted;
    const single x = to_single(more.x);
    const single y = to_single(more.y);
    if (more.end == SearchEnd::left_range || !std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    searched.x = x;
    searched.y = y;
    searched.cell.end = more.end;
    searched.cell.continued = true;
    searched.cell.steps = static_cast<int>(outcome.counted + more.counted) + (more.end == SearchEnd::converged ? 1 : 0);
    return true;
}

// What a cell's end point needs for its root: whether it lies at the singles' rounding floor, and
// its judgement where the roots known before the map do not tell it.
void prepare_root(const MapProblem& problem, JudgedPoints& judged, SearchedBand& band,
                  const std::vector<MapRoot>& known, single scale, SearchedCell& searched) {
    searched.at_floor = !ended_at_root(searched.cell.end) && at_rounding_floor(problem.typed, searched.x, searched.y);
    searched.weighed = true;
    // Where the roots known before the map tell it nothing, neither do those the map adds to them
    // (each test asks for some root near enough): only there can the judgement be wanted.
    if (root_without_judgement(searched, known, scale) != NO_ROOT) {
        return;
    }
    // A cluster this band judged is likely to become a root of the map that holds the point too.
    for (const std::size_t index : band.clusters) {
        const RootJudgement& cluster = band.judgements[index];
        if (within_cluster_reach(disc_of(cluster), cluster.reach, searched.x, searched.y)) {
            searched.deferred = true;
            return;
        }
    }
    searched.judgement = static_cast<int>(band.judgements.size());
    const RootJudgement& judgement = judged.judge(problem.typed, searched.x, searched.y, band.units);
    band.judgements.push_back(judgement);
    if (judgement.attained && judgement.basis == RootBasis::cluster) {
        band.clusters.push_back(band.judgements.size() - 1);
    }
}

SearchedCell searched_cell(const MapProblem& problem, JudgedPoints& judged, SearchedBand& band,
                           const std::vector<MapRoot>& known, const NoiseDiscs& noise, single scale,
                           const SearchOutcome& outcome, std::int32_t limit) {
    SearchedCell searched;
    searched.x = outcome.result.x;
    searched.y = outcome.result.y;
    searched.cell = cell_of(outcome);
    band.units += UNITS_PER_CELL + outcome.counted;
    if (searched.cell.in_noise) {
        searched.cell.root = noise.roots[static_cast<std::size_t>(searched.cell.root)];
        return searched;
    }
    if (left_single_range(searched.cell.end) &&
        !continue_in_extended(problem.searched, limit, outcome, searched, band.units)) {
        return searched;
    }
    if (searched.far_out) {
        return searched;
    }
    prepare_root(problem, judged, band, known, scale, searched);
    return searched;
}

// A cell of the method alone: a root only where the tolerance ended its search, as the method's
// own stop rule has it.
SearchedCell method_cell(const MapProblem& problem, JudgedPoints& judged, SearchedBand& band,
                         const std::vector<MapRoot>& known, single scale, const ExtendedSearch& alone) {
    SearchedCell searched;
    searched.x = to_single(alone.x);
    searched.y = to_single(alone.y);
    searched.cell.end = alone.end;
    searched.cell.steps = static_cast<int>(alone.counted) + (alone.end == SearchEnd::converged ? 1 : 0);
    band.units += UNITS_PER_CELL + UNITS_PER_EXTENDED_STEP * alone.counted;
    if (alone.end != SearchEnd::converged || !std::isfinite(searched.x) || !std::isfinite(searched.y)) {
        // Beyond the extended range the cell tells no more than that it reached no root.
        searched.cell.end = alone.end == SearchEnd::converged ? SearchEnd::cap_reached : alone.end;
        searched.cell.end = searched.cell.end == SearchEnd::left_range ? SearchEnd::cap_reached : searched.cell.end;
        band.linear = band.linear || (alone.end == SearchEnd::cap_reached && alone.last_ratio >= LINEAR_FROM &&
                                      alone.last_ratio <= LINEAR_TO);
        return searched;
    }
    prepare_root(problem, judged, band, known, scale, searched);
    return searched;
}

// A cell's root among the roots known so far: without a judgement where it can, and otherwise an
// end point within what singles attain for a root (whether or not a report's line there would be
// within a user's reading of it) reaches the known root within reach (wider for a search stopped
// near a multiple root) or whose cluster it shares, and is otherwise a root of its own.
MapCell assign_root(const TypedPolynomial& typed, const SearchedCell& searched, const SearchedBand& band,
                    std::vector<MapRoot>& roots, single scale, long long& units) {
    MapCell cell = searched.cell;
    if (left_single_range(cell.end)) {
        return cell;
    }
    cell.root = root_without_judgement(searched, roots, scale);
    if (cell.root != NO_ROOT || (searched.judgement < 0 && !searched.deferred)) {
        return cell;
    }
    // A deferred point that no root of the map holds after all is judged here, in the cells' order.
    units += searched.deferred ? judgement_units(typed.degree) : 0;
    const RootJudgement judgement = searched.deferred ? judge_root(typed, searched.x, searched.y)
                                                      : band.judgements[static_cast<std::size_t>(searched.judgement)];
    if (!judgement.attained) {
        return cell;
    }
    cell.root = known_or_new_root(typed, roots, searched.x, searched.y, judgement,
                                  ended_at_root(cell.end) ? SAME_ROOT : STALLED_REACH, scale);
    return cell;
}

void note_cell(MapFacts& facts, const MapCell& cell) {
    if (cell.root == NO_ROOT) {
        facts.overflow = facts.overflow || range_side(cell.end) == RangeSide::above;
        facts.underflow = facts.underflow || range_side(cell.end) == RangeSide::below;
    }
    const auto note = [&](std::vector<bool>& by_root) {
        const auto root = static_cast<std::size_t>(cell.root);
        if (by_root.size() <= root) {
            by_root.resize(root + 1, false);
        }
        by_root[root] = true;
    };
    if (cell.in_noise) {
        note(facts.noise);
    }
    if (cell.continued && cell.root != NO_ROOT) {
        note(facts.continued);
    }
}

bool holds(const std::vector<bool>& by_root, int root) {
    return root >= 0 && static_cast<std::size_t>(root) < by_root.size() && by_root[static_cast<std::size_t>(root)];
}

void add_by_root(std::vector<bool>& into, const std::vector<bool>& more) {
    if (into.size() < more.size()) {
        into.resize(more.size(), false);
    }
    for (std::size_t root = 0; root < more.size(); ++root) {
        into[root] = into[root] || more[root];
    }
}

}  // namespace

bool noise_about(const MapFacts& facts, int root) { return holds(facts.noise, root); }

bool any_noise(const MapFacts& facts) {
    return std::find(facts.noise.begin(), facts.noise.end(), true) != facts.noise.end();
}

bool continued_to(const MapFacts& facts, int root) { return holds(facts.continued, root); }

int first_continued(const MapFacts& facts) {
    const auto first = std::find(facts.continued.begin(), facts.continued.end(), true);
    return first == facts.continued.end() ? NO_ROOT : static_cast<int>(first - facts.continued.begin());
}

void add_facts(MapFacts& facts, const MapFacts& more) {
    facts.overflow = facts.overflow || more.overflow;
    facts.underflow = facts.underflow || more.underflow;
    facts.linear = facts.linear || more.linear;
    add_by_root(facts.noise, more.noise);
    add_by_root(facts.continued, more.continued);
}

int name_root(std::vector<MapRoot>& roots, const TypedPolynomial& typed, single re, single im) {
    const RootJudgement judgement = judge_root(typed, re, im);
    return judgement.attained ? known_or_new_root(typed, roots, re, im, judgement, SAME_ROOT, root_scale_of(typed))
                              : NO_ROOT;
}

void attach_marked_lines(StartPointMap& map, const TypedPolynomial& typed, const std::vector<ReportedRoot>& reported) {
    const single scale = root_scale_of(typed);
    for (std::size_t i = 0; i < reported.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        bool shown = false;
        for (const MapRoot& root : map.roots) {
            for (const std::vector<int>* lines : {&root.slots, &root.marked_slots}) {
                for (const int named : *lines) {
                    shown = shown || named == slot;
                }
            }
        }
        const int root = shown ? NO_ROOT : matching_root(map.roots, reported[i].re, reported[i].im, SAME_ROOT, scale);
        if (root != NO_ROOT) {
            map.roots[static_cast<std::size_t>(root)].marked_slots.push_back(slot);
        }
    }
}

int nearest_line(single value, single first, single last, int count) {
    // In doubles: a place on the grid, not a number of the run's arithmetic.
    const double position = (double(value) - first) / (double(last) - first) * (count - 1);
    if (!(position > -0.5 && position < count - 0.5)) {
        return -1;
    }
    return static_cast<int>(std::lround(position));
}

single column_re(const MapGrid& grid, int column) {
    const single span = static_cast<single>(grid.columns - 1);
    return to_single(widen(grid.square.centre_re) +
                     widen(static_cast<single>(2 * column - (grid.columns - 1))) * grid.square.half_width / span);
}

single row_im(const MapGrid& grid, int row) {
    const single span = static_cast<single>(grid.rows - 1);
    return to_single(widen(grid.square.centre_im) +
                     widen(static_cast<single>((grid.rows - 1) - 2 * row)) *
                         (grid.square.half_height != 0 ? grid.square.half_height : grid.square.half_width) / span);
}

std::vector<MapRoot> confirmed_roots(const TypedPolynomial& typed, const std::vector<ReportedRoot>& reported) {
    std::vector<MapRoot> roots;
    for (std::size_t i = 0; i < reported.size(); ++i) {
        const ReportedRoot& root = reported[i];
        const RootJudgement judgement = judge_root(typed, root.re, root.im);
        if (!judgement.attained) {
            continue;
        }
        const int slot = static_cast<int>(i) + 1;
        const int known = known_or_new_root(typed, roots, root.re, root.im, judgement, SAME_ROOT, root_scale_of(typed));
        if (known != NO_ROOT) {
            // A line the report marks, or one beyond what a user may read of it, still names the
            // root its search led to, as a marked line.
            MapRoot& named = roots[static_cast<std::size_t>(known)];
            (judgement.confirmed && !root.marked ? named.slots : named.marked_slots).push_back(slot);
        }
    }
    return roots;
}

MapSquare square_around(const std::vector<MapRoot>& roots, single start_re, single start_im) {
    single reach = std::fmax(1.0F, std::fmax(std::fabs(start_re), std::fabs(start_im)));
    for (const MapRoot& root : roots) {
        reach = std::fmax(reach, std::fmax(std::fabs(root.re), std::fabs(root.im)));
    }
    MapSquare square;
    square.half_width = half_width_for(to_single(widen(reach) * MARGIN));
    return square;
}

StartPointMap build_start_point_map(const MapProblem& problem, const MapGrid& grid, std::vector<MapRoot> roots,
                                    int first_row, int row_count, int threads, int searched_roots, WorkMeter* meter) {
    StartPointMap map;
    map.grid = grid;
    map.roots = std::move(roots);
    const int end_row = row_count < 0 ? grid.rows : first_row + row_count;
    const std::size_t columns = static_cast<std::size_t>(grid.columns);
    map.cells.resize(static_cast<std::size_t>(end_row - first_row) * columns);
    const single scale = root_scale_of(problem.typed);

    // First the searches, each band of rows on its own, against the roots known before the map.
    const std::size_t searched_count =
        searched_roots < 0 ? map.roots.size() : std::min(map.roots.size(), static_cast<std::size_t>(searched_roots));
    const std::vector<MapRoot> known(map.roots.begin(),
                                     map.roots.begin() + static_cast<std::ptrdiff_t>(searched_count));
    const NoiseDiscs noise(known, scale);
    const int bands = (end_row - first_row + BAND_ROWS - 1) / BAND_ROWS;
    std::vector<SearchedBand> searched(static_cast<std::size_t>(bands));
    for_each_band(bands, threads, [&](int band) {
        check_within(meter);
        const int band_first = first_row + band * BAND_ROWS;
        const int band_end = std::min(end_row, band_first + BAND_ROWS);
        // Filled apart and moved in whole: a band given back for want of memory is done again.
        SearchedBand searched_band;
        searched_band.cells.resize(static_cast<std::size_t>(band_end - band_first) * columns);
        std::vector<SearchStart> starts;
        starts.reserve(searched_band.cells.size());
        for (int row = band_first; row < band_end; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                starts.push_back({.x = column_re(grid, column), .y = row_im(grid, row)});
            }
        }
        // The step that ends a search is not counted, so the limit is one below the cap.
        const std::int32_t limit = grid.step_cap - 1;
        JudgedPoints judged;
        if (problem.method_alone) {
            for (std::size_t index = 0; index < starts.size(); ++index) {
                if (beyond_return(problem.searched, starts[index].x, starts[index].y, limit)) {
                    // Far out, the cap stops it before it comes near a root.
                    searched_band.cells[index].cell.end = SearchEnd::cap_reached;
                    searched_band.cells[index].cell.steps = grid.step_cap;
                    searched_band.units += UNITS_PER_CELL;
                    continue;
                }
                const ExtendedSearch alone =
                    extended_newton_search(problem.searched, widen(starts[index].x), widen(starts[index].y), limit);
                searched_band.cells[index] = method_cell(problem, judged, searched_band, known, scale, alone);
            }
            spend(meter, searched_band.units);
            searched[static_cast<std::size_t>(band)] = std::move(searched_band);
            return;
        }
        std::vector<SearchOutcome> outcomes(starts.size());
        newton_searches(problem.searched, starts, limit, &noise.stop, outcomes);
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
            searched_band.cells[index] =
                searched_cell(problem, judged, searched_band, known, noise, scale, outcomes[index], limit);
        }
        spend(meter, searched_band.units);
        searched[static_cast<std::size_t>(band)] = std::move(searched_band);
    });
    // Then the roots in the order of the cells: a root first met in a cell joins the known ones,
    // as where one search follows another.
    std::size_t index = 0;
    long long judged_here = 0;
    for (const SearchedBand& band : searched) {
        for (const SearchedCell& searched_cell : band.cells) {
            map.cells[index] = assign_root(problem.typed, searched_cell, band, map.roots, scale, judged_here);
            note_cell(map.facts, map.cells[index++]);
        }
        map.facts.linear = map.facts.linear || band.linear;
    }
    spend(meter, judged_here);
    map.method_alone = problem.method_alone;
    const single left = column_re(grid, 0);
    const single right = column_re(grid, grid.columns - 1);
    const single top = row_im(grid, 0);
    const single bottom = row_im(grid, grid.rows - 1);
    map.start_column = nearest_line(problem.start_re, left, right, grid.columns);
    const int from_bottom = nearest_line(problem.start_im, bottom, top, grid.rows);
    map.start_row = from_bottom < 0 ? -1 : grid.rows - 1 - from_bottom;
    if (map.start_column < 0 || map.start_row < 0) {
        map.start_column = -1;
        map.start_row = -1;
    }
    return map;
}

StartPointMap build_in_bands(const MapProblem& problem, const MapGrid& grid, const std::vector<MapRoot>& roots,
                             int band_rows, int threads, const std::function<void(int rows_done)>& after_band,
                             WorkMeter* meter) {
    StartPointMap whole;
    whole.roots = roots;
    const int searched_roots = static_cast<int>(roots.size());
    // Whole bands of BAND_ROWS, as the map at once has them: the verdicts each band keeps for its
    // end points, and so the work the meter counts, are the same.
    band_rows = (std::max(band_rows, 1) + BAND_ROWS - 1) / BAND_ROWS * BAND_ROWS;
    for (int first_row = 0; first_row < grid.rows; first_row += band_rows) {
        const int row_count = std::min(band_rows, grid.rows - first_row);
        StartPointMap band = build_start_point_map(problem, grid, std::move(whole.roots), first_row, row_count, threads,
                                                   searched_roots, meter);
        // The band's cells and what they met follow those of the bands before it; the rest (roots,
        // grid, start point) is the band's, which has seen every band so far.
        band.cells.swap(whole.cells);
        band.cells.insert(band.cells.end(), whole.cells.begin(), whole.cells.end());
        add_facts(band.facts, whole.facts);
        whole = std::move(band);
        after_band(first_row + row_count);
    }
    return whole;
}

}  // namespace newton::explain
