#pragma once

#include <cstdio>

#include "console/console.h"
#include "dialogue/polynomial_input.h"
#include "solver/solver_observer.h"
#include "solver/solver_state.h"
#include "solver/verdict.h"

namespace newton {

// Exit statuses of a run.
inline constexpr int EXIT_ROOTS_CONFIRMED = 0;    // every root printed is a root (or there are none)
inline constexpr int EXIT_INPUT_REFUSED = 1;      // the typed input was refused; nothing was computed
inline constexpr int EXIT_ROOTS_UNCONFIRMED = 2;  // some root line carries the accuracy mark
inline constexpr int EXIT_OUTPUT_FAILED = 3;      // the report could not be written

// What a run computed, for a caller that checks the report against it (the fuzzer does).
struct DialogueRecord {
    TypedPolynomial typed;  // its degree is the number of root lines printed, slots 1 to it
    SolverState state;
    ReportJudgement judgement;              // the verdict on every line and on the report, as printed
    int scale_exponent = 0;                 // the run solved the typed coefficients times 2^scale_exponent
    TypedTexts typed_texts;                 // each coefficient as it was typed
    SearchEnd ends[MAX_COEFFICIENTS] = {};  // by slot: how the search that left the line ended
};

// What a companion program adds to the dialogue: an observer of the solver, and a function called
// after the total line and before the final prompt, which writes sections of its own.
struct DialogueHook {
    const SolverObserver* observer = nullptr;
    void* context = nullptr;
    void (*after_total)(void* context, const DialogueRecord& record, const Console& console) = nullptr;
    // Where every search starts: the companion may ask for another point than START_POINT.
    single start_re = START_POINT.re;
    single start_im = START_POINT.im;
};

// The whole dialogue: greets, reads the polynomial from `input`, finds and prints its roots and
// the total number of iterations, then waits for a key if the console asks for it. Returns the
// exit status; fills `record` when one is given.
int run_dialogue(std::FILE* input, const Console& console, DialogueRecord* record = nullptr,
                 const DialogueHook* hook = nullptr);

// Where `out` failed and `err` still works: one line on `err`, "ошибка вывода: " and the system's
// reason, so that exit status 3 does not end a run in silence.
void report_output_failure(std::FILE* out, std::FILE* err);

}  // namespace newton
