#include "explain/companion.h"

#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/number_format.h"
#include "explain/basin_picture.h"
#include "explain/course_section.h"
#include "explain/explain_texts.h"
#include "explain/map_section.h"
#include "explain/png_file.h"
#include "explain/report_writing.h"
#include "explain/run_log.h"
#include "explain/verdict_section.h"

namespace newton::explain {
namespace {

std::string size_text(int width, int height) {
    return std::string(format_integer(width).view()) + "x" + std::string(format_integer(height).view());
}

struct Companion {
    RunLog log;
    const CompanionOptions* options = nullptr;
    bool colour = false;
    bool picture_failed = false;
};

// The picture, from the same searches as the text map and naming the roots alike. Its legend
// depends on the roots and failures the searches meet: planned again where they add to it.
void write_picture(Companion& companion, const MapProblem& problem, const StartPointMap& text_map,
                   const Console& console) {
    const CompanionOptions& options = *companion.options;
    const PictureSubject subject{problem.typed, problem.start_re, problem.start_im};
    std::vector<MapRoot> roots = text_map.roots;
    LegendFacts facts;
    PicturePlan plan =
        plan_picture(subject, text_map.grid, roots, facts, options.picture_width, options.picture_height);
    StartPointMap basins = build_start_point_map(problem, plan.grid, roots);
    for (int round = 0; round < 2; ++round) {
        const LegendFacts met = legend_facts(basins);
        if (basins.roots.size() == roots.size() && met.overflow == facts.overflow && met.underflow == facts.underflow) {
            break;
        }
        roots = basins.roots;
        facts = met;
        const PicturePlan again =
            plan_picture(subject, text_map.grid, roots, facts, options.picture_width, options.picture_height);
        if (again.grid.columns != plan.grid.columns || again.grid.rows != plan.grid.rows) {
            basins = build_start_point_map(problem, again.grid, roots);
        }
        plan = again;
    }
    if (!plan.annotated) {
        print_text(console.err, texts::PICTURE_BARE.c_str());
        write_plain(console.err, size_text(plan.width, plan.height));
        print_text(console.err, texts::PICTURE_BARE_NEEDED.c_str());
        write_plain(console.err, size_text(plan.needed_width, plan.needed_height));
        print_text(console.err, texts::PICTURE_BARE_END.c_str());
        end_line(console.err);
    }
    if (!write_png(options.picture, draw_picture(plan, basins, subject))) {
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
                                .start_given = options.start_given,
                                .start_clicked = options.start_clicked};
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
