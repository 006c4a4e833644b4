#pragma once

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "explain/options.h"

namespace newton::explain {

// What the companion's entry does with its command line before any dialogue: a refusal on
// standard error, the help or the version on standard output, each ending the program with the
// status returned (EXIT_OUTPUT_FAILED where that could not be written); nothing where the
// dialogue is to run.
std::optional<int> answer_options(const OptionsOutcome& outcome);

// Where the companion's sections begin in its output, as offsets into console.out; -1 where a
// section was not written. The course runs with the verdicts up to the map.
struct SectionBounds {
    long course = -1;
    long map = -1;
};

// The dialogue of newton-roots, byte for byte up to its total line, then the course of every
// search, a verdict per root and the map of start points (and the picture, if asked for), then
// the final prompt. Returns the dialogue's exit status, or EXIT_OUTPUT_FAILED where the picture
// could not be written. `bounds`, where given, is told where the sections begin.
int run_companion(std::FILE* input, const Console& console, const CompanionOptions& options, bool colour,
                  SectionBounds* bounds = nullptr);

}  // namespace newton::explain
