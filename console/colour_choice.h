#pragma once

// Whether a terminal shows colour, told from the environment alone, as many tools do without a
// terminfo library: NO_COLOR set to anything but empty turns colour off; "dumb" never has it;
// COLORTERM set says it has; otherwise TERM must name a type known to have colour.

namespace newton {

// Each argument is the variable's value, or null where it is not set.
bool environment_allows_colour(const char* no_color);
bool terminal_type_has_colour(const char* term, const char* colorterm);

}  // namespace newton
