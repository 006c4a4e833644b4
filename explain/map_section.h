#pragma once

#include <cstdio>

#include "dialogue/dialogue.h"
#include "explain/options.h"
#include "explain/run_log.h"
#include "explain/start_point_map.h"

namespace newton::explain {

// The map of start points with its axes and legend; the letters coloured per root if `colour`.
void write_map(std::FILE* out, const StartPointMap& map, single start_re, single start_im, bool colour);

// What the map searches for the run in `record`, whose searches `log` heard: the polynomial the
// run's first search was given, with the run's start point marked.
MapProblem map_problem(const DialogueRecord& record, const RunLog& log, single start_re, single start_im);

// The grid the options ask for: their window or the square around the report's confirmed roots
// and the start point.
MapGrid map_grid(const CompanionOptions& options, const std::vector<MapRoot>& roots, int columns, int rows);

// The report's root lines, for confirmed_roots.
std::vector<ReportedRoot> reported_roots(const DialogueRecord& record);

// The companion's text map of the run in `record` as the options ask for it (the page's picture
// names its roots after it too), with what it searched.
struct TextMap {
    MapProblem problem;
    StartPointMap map;
};
TextMap build_text_map(const DialogueRecord& record, const RunLog& log, const CompanionOptions& options);

}  // namespace newton::explain
