#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "solver/newton_kernel.h"
#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// Squares the tolerance in place, once, before the first search.
void square_tolerance(SolverState& state);

// Horner's scheme for p(z) and p'(z) at z = x + iy on the polynomial in `state`, by the one kernel
// (newton_kernel.h): what the Newton step takes from the point (p(z), the correction p(z)/p'(z)
// that is subtracted from z, and how p'(z) came out). Where p'(z) is zero the correction is 0 if
// p(z) is 0 too, and the fixed STEP_OFF move otherwise; where only its square left the single
// range, the correction is 0.
Correction newton_correction(const SolverState& state, single x, single y);

// The searches that run side by side (side_by_side_searches.h): enough that the lanes' roundings
// overlap, few enough that their operands stay in registers or in the singles they are. On the x87
// only; the software type, whose operations are many, takes the searches in turn.
inline constexpr std::size_t SEARCH_LANES = std::is_same_v<extended, long double> ? 3 : 1;

// newton_correction at SEARCH_LANES points at once, results[l] at x[l] + i y[l], each exactly
// the one-point scheme's: side by side, one lane's operations go on while another's wait on the
// store that rounds them.
void newton_corrections(const SolverState& state, const single (&x)[SEARCH_LANES], const single (&y)[SEARCH_LANES],
                        Correction (&results)[SEARCH_LANES]);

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
SearchResult newton_search(const SolverState& state, single start_x, single start_y, std::int32_t& counter,
                           std::int32_t limit, const SolverObserver* observer = nullptr,
                           const NoiseStop* noise = nullptr);

// Newton's method from the state's start point on the current polynomial; stores the root in slot
// `degree`, up to ITERATION_CAP steps for the whole run, and returns how the search ended. The
// state's value and correction fields are left as the search's last step took them (as they were
// where it made none). An observer, if given, hears of the search's start, each step and its end.
SearchEnd store_next_root(SolverState& state, const SolverObserver* observer = nullptr);

// Which way a search left the single range, if it did: above it (a correction, an iterate or
// |p'(z)|^2 beyond it) or below it (|p'(z)|^2 rounded to 0 though p'(z) does not vanish).
enum class RangeSide : std::uint8_t { within, above, below };
RangeSide range_side(SearchEnd end);

// Whether a search ended because a value left the single range, which a scaled run may mend.
inline bool left_single_range(SearchEnd end) { return range_side(end) != RangeSide::within; }

}  // namespace newton
