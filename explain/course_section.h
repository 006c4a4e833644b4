#pragma once

#include <cstddef>
#include <cstdio>

#include "dialogue/polynomial_input.h"
#include "explain/run_log.h"
#include "solver/verdict.h"

namespace newton::explain {

struct CourseSettings {
    std::size_t steps_at_each_end = 5;  // of a long search, with the count of those left out between
    bool start_given = false;           // the searches start from a point the user chose
    bool start_clicked = false;         // by a click on a picture, not by an option
    int scale_exponent = 0;             // the run searched the typed coefficients times 2^scale_exponent
    // The polynomial as read and as typed, where known: a coefficient that reads back from memory
    // as another decimal than the one typed is told at the first search.
    const TypedPolynomial* typed = nullptr;
    const TypedTexts* typed_texts = nullptr;
};

// The course of every search in the order they ran: the polynomial searched, its Newton steps,
// how the search ended, the decision and the quotient the deflation left. Where the run was made
// again on the coefficients scaled by a power of two, says so at the first search.
void write_course(std::FILE* out, const RunLog& log, const CourseSettings& settings);

}  // namespace newton::explain
