#include "explain/companion.h"

#include "dialogue/dialogue.h"
#include "explain/basin_picture.h"
#include "explain/course_section.h"
#include "explain/explain_texts.h"
#include "explain/map_section.h"
#include "explain/png_file.h"
#include "explain/report_writing.h"
#include "explain/row_bands.h"
#include "explain/run_log.h"
#include "explain/verdict_section.h"

namespace newton::explain {
namespace {

struct Companion {
    RunLog log;
    const CompanionOptions* options = nullptr;
    bool colour = false;
    bool picture_failed = false;
};

// The picture, from the same searches as the text map and naming the roots alike.
void write_picture(Companion& companion, const MapProblem& problem, const StartPointMap& text_map,
                   const Console& console) {
    const CompanionOptions& options = *companion.options;
    MapGrid grid = text_map.grid;
    grid.columns = options.picture_width;
    grid.rows = options.picture_height;
    const int threads = options.threads > 0 ? options.threads : available_threads();
    const StartPointMap picture = build_start_point_map(problem, grid, text_map.roots, 0, -1, threads);
    if (!write_png(options.picture, draw_basins(picture, problem.start_re, problem.start_im))) {
        companion.picture_failed = true;
        print_text(console.err, texts::PICTURE_FAILED.c_str());
        write_plain(console.err, options.picture);
        end_line(console.err);
        return;
    }
    print_text(console.out, texts::PICTURE_WRITTEN.c_str());
    write_plain(console.out, options.picture);
    end_line(console.out);
}

void write_sections(void* context, const DialogueRecord& record, const Console& console) {
    Companion& companion = *static_cast<Companion*>(context);
    if (record.root_count <= 0) {
        if (!companion.options->picture.empty()) {
            print_text(console.err, texts::PICTURE_NO_ROOTS.c_str());
            end_line(console.err);
        }
        return;
    }
    const CompanionOptions& options = *companion.options;
    const CourseSettings course{.steps_at_each_end = static_cast<std::size_t>(options.steps_at_each_end),
                                .start_given = options.start_given};
    write_course(console.out, companion.log, record.typed, course);
    write_verdicts(console.out, record, companion.log);
    const MapProblem problem = map_problem(record, options.start_re, options.start_im);
    const std::vector<MapRoot> roots = confirmed_roots(record.typed, reported_roots(record));
    StartPointMap map =
        build_start_point_map(problem, map_grid(options, roots, options.map_columns, options.map_rows), roots);
    attach_marked_lines(map, record.typed, reported_roots(record));
    write_map(console.out, map, options.start_re, options.start_im, companion.colour);
    if (!options.picture.empty()) {
        write_picture(companion, problem, map, console);
    }
    end_line(console.out);
}

}  // namespace

int run_companion(std::FILE* input, const Console& console, const CompanionOptions& options, bool colour) {
    Companion companion;
    companion.options = &options;
    companion.colour = colour;
    const SolverObserver observer = logging_observer(companion.log);
    const DialogueHook hook{&observer, &companion, write_sections, options.start_re, options.start_im};
    if (options.start_given) {
        // Above the whole dialogue: its report is not the one newton-roots gives.
        print_text(console.out, texts::START_GIVEN_BEFORE.c_str());
        write_plain(console.out, point_text(options.start_re, options.start_im) + ";");
        end_line(console.out);
        print_text(console.out, texts::START_GIVEN_AFTER.c_str());
        end_line(console.out);
    }
    const int status = run_dialogue(input, console, nullptr, &hook);
    return companion.picture_failed && status != EXIT_OUTPUT_FAILED ? EXIT_OUTPUT_FAILED : status;
}

}  // namespace newton::explain
