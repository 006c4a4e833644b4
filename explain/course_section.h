#pragma once

#include <cstdio>

#include "explain/run_log.h"
#include "solver/verdict.h"

namespace newton::explain {

// Long searches show this many steps at each end, and the count of those left out between.
inline constexpr std::size_t STEPS_AT_EACH_END = 5;

// The course of every search in the order they ran: the polynomial searched, its Newton steps,
// how the search ended, the decision and the quotient the deflation left. Where the working copy
// was scaled by a power of two before the first search, says so.
void write_course(std::FILE* out, const RunLog& log, const TypedPolynomial& typed);

}  // namespace newton::explain
