#pragma once

// Whether a typed coefficient reads back from memory as it was typed: the single that holds it,
// rounded to as many significant digits as were typed, is the typed decimal again (0.1, held as
// 0.100000001, reads back as 0.1; -10000.0001, held as -10000, does not).

#include <string_view>

#include "arithmetic/extended.h"

namespace newton::explain {

// `typed` is a number as the dialogue takes it: [sign] digits [. digits] [(e|E) [sign] digits].
bool differs_from_typed(std::string_view typed, single stored);

}  // namespace newton::explain
