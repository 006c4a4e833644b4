#pragma once

#include <cstdint>
#include <span>

#include "solver/newton_kernel.h"
#include "solver/solver_observer.h"
#include "solver/solver_state.h"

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

// Squares the tolerance in place, once, before the first search.
void square_tolerance(SolverState& state);

// Horner's scheme for p(z) and p'(z) at z = x + iy: leaves p(z) in value_re/value_im and the
// Newton correction p(z)/p'(z) in corr_re/corr_im. Where p'(z) is zero the correction is 0 if
// p(z) is 0 too, and the fixed STEP_OFF move otherwise; where only its square left the single
// range, the correction is left at 0. Returns which of these it was.
DerivativeKind newton_correction(SolverState& state, single x, single y);

// A disc about a multiple root, where the rounding noise of singles covers a wide patch: a search
// that stays there in the noise wanders about to its limit, and ends no nearer.
struct NoiseDisc {
    single centre_re = 0;
    single centre_im = 0;
    extended radius_squared = 0;
};

// Where a search ends in rounding noise: once `steps` steps in a row have started within one of
// the discs at a point whose |p(z)| is within twice the rounding of Horner's scheme in singles.
struct NoiseStop {
    std::span<const NoiseDisc> discs;
    std::int32_t steps = 0;
};

struct SearchResult {
    SearchEnd end = SearchEnd::cap_already_used;
    single x = 0;
    single y = 0;
    // The disc of a search ended in its noise (the end is then cap_reached); -1 for any other.
    int noise_disc = -1;
};

// One Newton search on the polynomial in `state` from start_x + i start_y, counting every step but
// the one that ends it into `counter`, as long as `counter` is below `limit`. The run and the
// companion's map share it. Ends: a correction below the tolerance; settled at the single's
// spacing (the result is then the iterate with the smallest |p| seen while settled); a value that
// left the single range (the result is the last finite iterate); the limit; where `noise` is given,
// the noise of one of its discs (the result is the iterate then).
SearchResult newton_search(SolverState& state, single start_x, single start_y, std::int32_t& counter,
                           std::int32_t limit, const SolverObserver* observer = nullptr,
                           const NoiseStop* noise = nullptr);

struct SearchStart {
    single x = 0;
    single y = 0;
};

// A search of newton_searches: how it ended, and the steps it counted.
struct SearchOutcome {
    SearchResult result;
    std::int32_t counted = 0;
};

// newton_search from each of `starts` on the polynomial in `state`, each counting from 0 to
// `limit`, without an observer: outcomes[i] is what newton_search from starts[i] gives, bit for bit.
// On the x87 a few searches go side by side, so that one's arithmetic runs while another's waits
// on the stores that round it; the software type, whose operations are many, takes them in turn.
void newton_searches(const SolverState& state, std::span<const SearchStart> starts, std::int32_t limit,
                     const NoiseStop* noise, std::span<SearchOutcome> outcomes);

// Newton's method from the state's start point on the current polynomial; stores the root in slot
// `degree`, up to ITERATION_CAP steps for the whole run, and returns how the search ended. An
// observer, if given, hears of the search's start, each step and its end.
SearchEnd store_next_root(SolverState& state, const SolverObserver* observer = nullptr);

// store_next_root for a caller that has no use for how the search ended.
void find_root(SolverState& state, const SolverObserver* observer = nullptr);

// Which way a search left the single range, if it did: above it (a correction, an iterate or
// |p'(z)|^2 beyond it) or below it (|p'(z)|^2 rounded to 0 though p'(z) does not vanish).
enum class RangeSide : std::uint8_t { within, above, below };
RangeSide range_side(SearchEnd end);

// Whether a search ended because a value left the single range, which a scaled run may mend.
inline bool left_single_range(SearchEnd end) { return range_side(end) != RangeSide::within; }

}  // namespace newton
