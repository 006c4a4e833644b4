#pragma once

// What the companion says about its command line: a refusal and the help.

#include <cstdio>

#include "explain/options.h"

namespace newton::explain {

// Writes the refusal to `err` in the console's encoding, the argument quoted by the rule of
// every echo (console/echo.h), and the hint where there is one.
void write_refusal(std::FILE* err, const OptionsOutcome& outcome);

// The usage text, in Russian.
void write_help(std::FILE* out, bool picture_available);

}  // namespace newton::explain
