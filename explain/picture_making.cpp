#include "explain/picture_making.h"

#include <vector>

#include "explain/map_legend.h"

namespace newton::explain {

MadePicture make_picture(const MapProblem& problem, const StartPointMap& text_map, const MapSquare& square, int width,
                         int height, const BasinSearch& search) {
    MapGrid window = text_map.grid;
    window.square = square;
    const auto legend_of = [&](const std::vector<MapRoot>& roots, const MapFacts& facts) {
        return legend_entries(roots, facts, text_map.grid.step_cap, problem.start_re, problem.start_im,
                              problem.method_alone);
    };
    const auto plan_for = [&](const std::vector<LegendEntry>& legend) {
        return plan_picture(problem.typed, window, legend, width, height);
    };
    std::vector<LegendEntry> legend = legend_of(text_map.roots, MapFacts{});
    MadePicture made{plan_for(legend), {}};
    made.basins = search(made.plan.grid, text_map.roots);
    for (int round = 0; round < 2; ++round) {
        const std::vector<LegendEntry> met = legend_of(made.basins.roots, made.basins.facts);
        if (met == legend) {
            break;
        }
        const std::vector<MapRoot> roots = made.basins.roots;
        legend = met;
        const PicturePlan again = plan_for(legend);
        if (again.grid.columns != made.plan.grid.columns || again.grid.rows != made.plan.grid.rows) {
            made.basins = search(again.grid, roots);
        }
        made.plan = again;
    }
    return made;
}

}  // namespace newton::explain
