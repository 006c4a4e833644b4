#pragma once

#include <cstdio>

#include "console/console.h"
#include "explain/options.h"

namespace newton::explain {

// The dialogue of newton-roots, byte for byte up to its total line, then the course of every
// search, a verdict per root and the map of start points (and the picture, if asked for), then
// the final prompt. Returns the dialogue's exit status, or EXIT_OUTPUT_FAILED where the picture
// could not be written.
int run_companion(std::FILE* input, const Console& console, const CompanionOptions& options, bool colour);

}  // namespace newton::explain
