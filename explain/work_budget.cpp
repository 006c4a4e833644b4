/*
 * Prices a run as its cells times the step cap and, where that is too much, builds the refusal.
 * beyond_budget decides from nominal_work; budget_refusal expects options that it found beyond,
 * and works the budget backwards into a smaller picture and a lower cap to suggest.
 */
#include "explain/work_budget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "explain/option_texts.h"

namespace newton::explain {
namespace {

// Widened before the product, so that two large ints do not overflow.
long long cells_of(int columns, int rows) { return static_cast<long long>(columns) * rows; }

}  // namespace

long long nominal_work(const CompanionOptions& options) {
    long long cells = cells_of(options.map_columns, options.map_rows);
    if (!options.picture.empty()) {
        cells += cells_of(options.picture_width, options.picture_height);
    }
    return cells * options.map_step_cap;
}

bool beyond_budget(const CompanionOptions& options) {
    return options.map_step_cap > DEFAULT_MAP_STEP_CAP && nominal_work(options) > WORK_BUDGET;
}

// Only a picture at a cap above the default can go beyond the budget: the largest map at the
// largest cap comes to 6.4e7.
OptionsOutcome budget_refusal(const CompanionOptions& options) {
    const std::string size = std::to_string(options.picture_width) + "x" + std::to_string(options.picture_height);
    const std::string steps = std::to_string(options.map_step_cap);
    OptionsOutcome outcome;
    outcome.action = OptionsAction::refuse;
    outcome.reason = texts::WORK_BEYOND_BUDGET.c_str();
    outcome.argument = "--picture-size=" + size;
    const long long map_cells = cells_of(options.map_columns, options.map_rows);
    const long long cells = map_cells + cells_of(options.picture_width, options.picture_height);
    outcome.details.push_back(std::string(texts::WORK_CELLS.c_str()) + std::to_string(cells) +
                              texts::WORK_STEPS.c_str() + steps + texts::WORK_TOTAL.c_str() +
                              std::to_string(nominal_work(options)));
    // The division rounds down, so the map and this many pixels, times the cap, stay within the
    // budget.
    const long long pixels_left = WORK_BUDGET / options.map_step_cap - map_cells;
    // Both sides shrink by the square root of the area's ratio, which keeps the shape: with 798000
    // pixels left, 2000x1000 becomes 1263x631.
    const double shrink = std::sqrt(static_cast<double>(pixels_left) /
                                    static_cast<double>(cells_of(options.picture_width, options.picture_height)));
    int width = std::max(2, static_cast<int>(options.picture_width * shrink));
    int height = std::max(2, static_cast<int>(options.picture_height * shrink));
    // The minimum of 2 can lift a thin side and push the area over; the longer side then gives
    // way.
    while (cells_of(width, height) > pixels_left && (width > 2 || height > 2)) {
        (width >= height ? width : height) -= 1;
    }
    // The cap offered is never below the default, which passes at any size.
    outcome.details.push_back(std::string(texts::WORK_LOWER_SIZE.c_str()) + std::to_string(width) + "x" +
                              std::to_string(height) + texts::WORK_LOWER_STEPS.c_str() +
                              std::to_string(std::max<long long>(DEFAULT_MAP_STEP_CAP, WORK_BUDGET / cells)) + ")");
    return outcome;
}

}  // namespace newton::explain
