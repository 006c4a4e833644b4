#pragma once

// How many processors this process may run on: its CPU affinity where the platform has one (a
// `taskset` of four CPUs on a machine of fifteen gives four), else what the machine runs at once;
// at least 1.

namespace newton {

int usable_processors();

}  // namespace newton
