#pragma once

#include <cstdio>

#include "console/console.h"

namespace newton::explain {

// The dialogue of newton-roots, byte for byte up to its total line, then the course of every
// search, a verdict per root and the map of start points, then the final prompt. Returns the
// dialogue's exit status.
int run_companion(std::FILE* input, const Console& console, bool colour);

}  // namespace newton::explain
