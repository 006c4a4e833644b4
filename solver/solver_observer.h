#pragma once

// What the solver tells a listener as it works: each Newton step, the end of each search and each
// deflation. Every event is a copy, handed over by const reference, so a listener sees the
// numbers but cannot change the arithmetic. The plain program passes no observer.

#include <cstdint>

#include "solver/solver_state.h"

namespace newton {

// How p'(z) came out of the Horner scheme: its squared magnitude den, rounded to a single, may
// leave the single range although p'(z) does not vanish.
enum class DerivativeKind : std::uint8_t {
    ordinary,
    zero,              // p'(z) is exactly zero
    square_overflow,   // |p'(z)|^2 is beyond the single range: the correction would be a false 0
    square_underflow,  // |p'(z)|^2 rounds to 0 though p'(z) does not vanish
};

struct NewtonStepEvent {
    std::int32_t number = 0;  // the step's number in the run's total (the next one when uncounted)
    single x = 0;             // the iterate at which p and the correction were evaluated
    single y = 0;
    single value_re = 0;  // p(z)
    single value_im = 0;
    single corr_re = 0;  // the correction subtracted from z
    single corr_im = 0;
    bool counted = false;  // whether the total counts it; the step that ends a search does not
    // How p'(z) came out: zero (the correction is STEP_OFF, or 0 where p(z) is 0), or its square
    // beyond the single range either way.
    DerivativeKind derivative{};
};

enum class SearchEnd : std::uint8_t {
    converged,             // the last correction fell below the tolerance
    cap_reached,           // the run's total reached ITERATION_CAP during this search
    left_range,            // a correction or an iterate left the single range
    cap_already_used,      // the cap was used up before the search: no step, the start point stored
    settled,               // the iterate settled at the single's spacing, where the tolerance is out of reach
    derivative_overflow,   // |p'(z)|^2 was beyond the single range: the correction would have been a false 0
    derivative_underflow,  // |p'(z)|^2 rounded to 0 though p'(z) did not vanish
};

struct SearchStartEvent {
    std::int32_t degree = 0;  // the slot the root goes into
    single coef[MAX_COEFFICIENTS] = {};
};

struct SearchEndEvent {
    SearchEnd end = SearchEnd::converged;
    std::int32_t degree = 0;
    single root_re = 0;
    single root_im = 0;
};

struct DeflationEvent {
    bool real = false;  // divided by X - r, or by the quadratic factor of a conjugate pair
    single root_re = 0;
    single root_im = 0;
    std::int32_t degree = 0;  // of the quotient; -1 after a quadratic factor at degree 1
    single coef[MAX_COEFFICIENTS] = {};
};

// The extraction left the single range and starts again on the coefficients multiplied by
// 2^exponent; what was heard before belongs to the abandoned run.
struct RestartEvent {
    int exponent = 0;
};

// Any of the functions may be null. `context` is the listener's own and is passed back as is.
struct SolverObserver {
    void* context = nullptr;
    void (*search_started)(void* context, const SearchStartEvent& event) = nullptr;
    void (*newton_step)(void* context, const NewtonStepEvent& event) = nullptr;
    void (*search_ended)(void* context, const SearchEndEvent& event) = nullptr;
    void (*deflated)(void* context, const DeflationEvent& event) = nullptr;
    void (*restarted)(void* context, const RestartEvent& event) = nullptr;
};

}  // namespace newton
