#pragma once

// Newton's iteration in single precision is a function of the iterate alone, so once an iterate
// comes back bit for bit the search repeats the same cycle until it ends.

#include <cstddef>
#include <vector>

#include "arithmetic/extended.h"

namespace newton::explain {

struct Iterate {
    single x = 0;
    single y = 0;
};

struct Cycle {
    bool found = false;
    std::size_t first = 0;   // index of the first iterate on the cycle
    std::size_t repeat = 0;  // index where it comes back; the period is repeat - first
};

// The earliest exact repetition among `iterates`, in the order they were visited.
Cycle find_cycle(const std::vector<Iterate>& iterates);

}  // namespace newton::explain
