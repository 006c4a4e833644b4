#pragma once

#include <cstdio>

#include "explain/run_log.h"

namespace newton::explain {

// Long searches show this many steps at each end, and the count of those left out between.
inline constexpr std::size_t STEPS_AT_EACH_END = 5;

// The course of every search in the order they ran: the polynomial searched, its Newton steps,
// how the search ended, the decision and the quotient the deflation left.
void write_course(std::FILE* out, const RunLog& log);

}  // namespace newton::explain
