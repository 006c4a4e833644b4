// Preloaded into the program, leaves the floating-point environment hostile before main starts
// (tests/unit/hostile_fp_environment.h): the program must still print the recorded digits.

#include "tests/unit/hostile_fp_environment.h"

namespace {

[[gnu::constructor]] void start_hostile() { newton::test::make_fp_environment_hostile(); }

}  // namespace
