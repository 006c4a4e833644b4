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
    // The searches are the picture's cost, so the basins are searched once, on the grid planned for
    // what is known before them. The legend they meet (new roots, failures, the noise) is known only
    // after them, and room reserved for all it might hold would shrink every picture for the few
    // whose legend grows; so a grown legend is planned anew where that leaves the basins' grid as it
    // is, and otherwise takes the room the first plan left below the basins, in a shorter form or a
    // smaller font.
    const std::vector<LegendEntry> legend = legend_of(text_map.roots, MapFacts{});
    MadePicture made{plan_for(legend), {}};
    made.basins = search(made.plan.grid, text_map.roots);
    const std::vector<LegendEntry> met = legend_of(made.basins.roots, made.basins.facts);
    if (met == legend) {
        return made;
    }
    const PicturePlan again = plan_for(met);
    if (again.grid.columns == made.plan.grid.columns && again.grid.rows == made.plan.grid.rows) {
        made.plan = again;
    } else if (!fit_legend(made.plan, met)) {
        // Not even its bare marks fit below the basins (the smallest pictures): the basins are
        // searched again on the plan that holds the whole legend, rather than a mark left out.
        const std::vector<MapRoot> roots = made.basins.roots;
        made.plan = again;
        made.basins = search(again.grid, roots);
    }
    return made;
}

}  // namespace newton::explain
