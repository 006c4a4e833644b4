#pragma once

// The Newton step's arithmetic: Horner's scheme for p(z) and p'(z) at once, then the correction
// p(z) / p'(z). Every assignment is evaluated from its singles in the extended type, one operation
// at a time in the order written, and rounded to a single once, when it is stored. Most of them
// are told for much less in doubles, where a margin shows that the doubles give the same single;
// the rest fall back to the extended type (solver/newton_kernel.cpp argues the margin).

#include <cfloat>
#include <cstdint>
#include <limits>

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// The move away from a point where p'(z) is exactly zero and p(z) is not: the Newton step has no
// result there. Large enough that its square clears the tolerance, so the move counts as a step.
inline constexpr single STEP_OFF = 1.0F / 1024.0F;

// p(z) and what the step does with it at one point.
struct Correction {
    single value_re = 0;  // p(z)
    single value_im = 0;
    single corr_re = 0;  // p(z) / p'(z), or what `derivative` puts in its place
    single corr_im = 0;
    DerivativeKind derivative = DerivativeKind::ordinary;
};

// How many of the stored singles the extended type told, where the doubles could not.
struct CorrectionTally {
    std::int64_t extended_assignments = 0;
};

// Doubles can stand in for the extended type only where they are IEEE doubles computed as doubles:
// where the compiler keeps them wider (FLT_EVAL_METHOD other than 0, the x87 without SSE math)
// every value would round twice, and that path is not built.
inline constexpr bool CORRECTION_IN_DOUBLES =
    FLT_EVAL_METHOD == 0 && std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53;

// At z = x + iy, for the polynomial coef[0] X^degree + ... + coef[degree] (degree at least 0).
// Where p'(z) is zero the correction is 0 if p(z) is 0 too, and STEP_OFF otherwise; where only
// |p'(z)|^2 left the single range, it is 0. Either way `derivative` says so. Each stored single is
// told in doubles where they surely give the extended type's, and in the extended type otherwise;
// `tally`, if given, counts the latter.
Correction correction_at(const single* coef, int degree, single x, single y, CorrectionTally* tally = nullptr);

// The same, every assignment in the extended type: what correction_at gives, bit for bit.
Correction correction_in_extended(const single* coef, int degree, single x, single y);

// The end of the scheme, in the extended type: the correction from p(z) = pr + i pi and
// p'(z) = dr + i di.
Correction correction_from(single pr, single pi, single dr, single di);

}  // namespace newton
