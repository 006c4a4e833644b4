#pragma once

#include <cstdio>

#include "dialogue/dialogue.h"
#include "explain/start_point_map.h"

namespace newton::explain {

// The map of start points with its axes and legend; the letters coloured per root if `colour`.
void write_map(std::FILE* out, const StartPointMap& map, bool colour);

// The map of the run's typed polynomial and report.
StartPointMap map_of(const DialogueRecord& record);

}  // namespace newton::explain
