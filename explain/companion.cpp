/*
 * Runs the dialogue and adds explaining sections to its output. run_companion gives run_dialogue a
 * hook with an observer that fills the log during the searches, and with write_sections, which is
 * called back with the record and writes course, verdicts, answer and map in that order. The
 * picture comes last, because it starts from the text map and its problem. A failed picture does
 * not stop the run: it is remembered in the shared Companion and becomes the exit status once the
 * dialogue has returned. answer_options comes before all this and settles command lines that need
 * no dialogue.
 */
#include "explain/companion.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "console/echo.h"
#include "dialogue/dialogue.h"
#include "dialogue/number_format.h"
#include "explain/answer_section.h"
#include "explain/basin_picture.h"
#include "explain/course_section.h"
#include "explain/explain_texts.h"
#include "explain/file_replacement.h"
#include "explain/map_legend.h"
#include "explain/map_section.h"
#include "explain/option_messages.h"
#include "explain/picture_making.h"
#include "explain/png_file.h"
#include "explain/progress_line.h"
#include "explain/report_writing.h"
#include "explain/row_bands.h"
#include "explain/run_log.h"
#include "explain/verdict_section.h"

namespace newton::explain {
namespace {

// A file name is shown by the echo rule of everything typed, whole: its end is what tells it apart.
constexpr std::size_t SHOWN_FILE_NAME_LENGTH = 4096;

std::string size_text(int width, int height) {
    return std::string(format_integer(width).view()) + "x" + std::string(format_integer(height).view());
}

// What write_sections needs from run_companion, handed through the hook as an untyped pointer. The
// observer fills the log before the sections read it; options and bounds are borrowed and must
// outlive the dialogue.
struct Companion {
    RunLog log;
    const CompanionOptions* options = nullptr;
    bool colour = false;
    bool picture_failed = false;
    SectionBounds* bounds = nullptr;
};

// The member pointer picks which offset to set, so the call belongs just before the section's
// first write. On a stream that cannot seek, ftell gives -1, the same value as for a section not
// written.
void mark_section(const Companion& companion, std::FILE* out, long SectionBounds::*section) {
    if (companion.bounds != nullptr) {
        companion.bounds->*section = std::ftell(out);
    }
}

// The picture's searches a band of rows at a time, its progress shown on `terminal` after each.
StartPointMap build_showing_progress(const MapProblem& problem, const MapGrid& grid, const std::vector<MapRoot>& roots,
                                     int threads, std::FILE* terminal, WorkMeter& meter) {
    constexpr int BANDS = 100;
    ProgressLine progress = start_progress(terminal);
    show_progress(progress, 0, grid.rows);
    try {
        // The band height is rounded up so that no more than 100 bands arise: 250 rows give 349 /
        // 100 = 3 rows a band and 84 bands, and fewer than 100 rows still give 1 row rather than
        // 0.
        StartPointMap whole = build_in_bands(
            problem, grid, roots, (grid.rows + BANDS - 1) / BANDS, threads,
            [&](int rows_done) { show_progress(progress, rows_done, grid.rows); }, &meter);
        end_progress(progress);
        return whole;
    } catch (...) {
        end_progress(progress);  // the message that follows starts on a clean line
        // Passed on to write_sections, which tells a lack of memory from too much work.
        throw;
    }
}

// The picture, from the same searches as the text map and naming the roots alike (see
// picture_making.h).
void write_picture(Companion& companion, const MapProblem& problem, const StartPointMap& text_map,
                   const Console& console) {
    const CompanionOptions& options = *companion.options;
    const PictureSubject subject{problem.typed, problem.start_re, problem.start_im};
    const bool show_progress_line = is_terminal(console.err);
    const int threads = options.threads > 0 ? options.threads : available_threads();
    // One meter for every search the picture makes.
    WorkMeter meter;
    // make_picture calls the lambda back with the grids it wants searched. Both branches hand over
    // the same meter, so the work is counted whether or not a progress line is shown.
    const MadePicture made = make_picture(
        problem, text_map, text_map.grid.square, options.picture_width, options.picture_height,
        [&](const MapGrid& grid, const std::vector<MapRoot>& known) {
            return show_progress_line ? build_showing_progress(problem, grid, known, threads, console.err, meter)
                                      : build_start_point_map(problem, grid, known, 0, -1, threads, -1, &meter);
        });
    const PicturePlan& plan = made.plan;
    const StartPointMap& basins = made.basins;
    // A bare picture is still written below. The error stream tells why it has no axes or legend,
    // and where the frame is not beyond range, also the size that would have been needed.
    if (!plan.annotated) {
        print_text(console.err,
                   plan.frame_beyond_range ? texts::PICTURE_FRAME_BEYOND_RANGE.c_str() : texts::PICTURE_BARE.c_str());
        write_plain(console.err, size_text(plan.width, plan.height));
        if (plan.frame_beyond_range) {
            print_text(console.err, texts::PICTURE_FRAME_BEYOND_RANGE_WHY.c_str());
            print_text(console.err, texts::PICTURE_FRAME_BEYOND_RANGE_END.c_str());
        } else {
            print_text(console.err, texts::PICTURE_BARE_NEEDED.c_str());
            write_plain(console.err, size_text(plan.needed_width, plan.needed_height));
            print_text(console.err, texts::PICTURE_BARE_END.c_str());
        }
        end_line(console.err);
    }
    const int failure = write_png(options.picture, draw_picture(plan, basins, subject));
    if (failure != 0) {
        companion.picture_failed = true;
        print_text(console.err, texts::PICTURE_FAILED.c_str());
        write_echo(console.err, options.picture, SHOWN_FILE_NAME_LENGTH);
        // A failure is either one of two codes with a text of their own here, or an error number
        // of the system; the null pointer marks the latter.
        const char* refusal = failure == REFUSED_STANDARD_OUTPUT ? texts::PICTURE_IS_OUTPUT.c_str()
                              : failure == REFUSED_NO_READER     ? texts::PICTURE_NO_READER.c_str()
                                                                 : nullptr;
        if (refusal != nullptr) {
            print_text(console.err, refusal);
        } else {
            // The system's reason in its own words (ASCII: the program sets no locale).
            write_plain(console.err, std::string(": ") + std::strerror(failure));
        }
        end_line(console.err);
        return;
    }
    print_text(console.out, texts::PICTURE_WRITTEN.c_str());
    write_echo(console.out, options.picture, SHOWN_FILE_NAME_LENGTH);
    end_line(console.out);
}

// The picture was not made: the run goes on without it, and its status tells that it is missing.
void say_picture_not_made(Companion& companion, const Console& console, const char* before, const char* after) {
    companion.picture_failed = true;
    print_text(console.err, before);
    write_echo(console.err, companion.options->picture, SHOWN_FILE_NAME_LENGTH);
    print_text(console.err, after);
    end_line(console.err);
}

void write_sections(void* context, const DialogueRecord& record, const Console& console) {
    Companion& companion = *static_cast<Companion*>(context);
    // Without a root there is nothing to explain. The section bounds are left untouched, and a
    // picture asked for brings a message but does not set picture_failed, so the exit status stays
    // the dialogue's.
    if (record.typed.degree <= 0) {
        if (!companion.options->picture.empty()) {
            print_text(console.err, texts::PICTURE_NO_ROOTS.c_str());
            end_line(console.err);
        }
        return;
    }
    const CompanionOptions& options = *companion.options;
    const CourseSettings course{.steps_at_each_end = static_cast<std::size_t>(options.steps_at_each_end),
                                .start_given = options.start_given,
                                .start_clicked = options.start_clicked,
                                .scale_exponent = record.scale_exponent,
                                .typed = &record.typed,
                                .typed_texts = &record.typed_texts};
    // Marked before the first write. The verdicts and the answer fall into this part too, as the
    // next mark comes with the map.
    mark_section(companion, console.out, &SectionBounds::course);
    write_course(console.out, companion.log, course);
    write_verdicts(console.out, record, companion.log);
    write_answer(console.out, record);
    // Built even when no picture is wanted, since write_map needs it; write_picture then starts
    // from the same problem and map.
    const TextMap text_map = build_text_map(record, companion.log, options);
    mark_section(companion, console.out, &SectionBounds::map);
    write_map(console.out, text_map.map, options.start_re, options.start_im, companion.colour);
    if (!options.picture.empty()) {
        // The text sections have been written by now, so a picture given up here costs none of
        // them. Exceptions other than the two caught below pass through to the caller.
        try {
            write_picture(companion, text_map.problem, text_map.map, console);
        } catch (const std::bad_alloc&) {
            // Even one thread could not have the memory the picture takes.
            say_picture_not_made(companion, console, texts::PICTURE_NO_MEMORY.c_str(),
                                 texts::PICTURE_NO_MEMORY_END.c_str());
        } catch (const WorkBeyondLimit&) {
            // The same picture is refused so on any machine and any number of threads: the work is
            // counted by its model, not timed.
            say_picture_not_made(companion, console, texts::PICTURE_BEYOND_WORK.c_str(),
                                 texts::PICTURE_BEYOND_WORK_END.c_str());
            print_text(console.err, texts::PICTURE_BEYOND_WORK_HINT.c_str());
            end_line(console.err);
        }
    }
    end_line(console.out);
}

}  // namespace

// An empty result lets the dialogue run; a number is the program's exit status. The stream's error
// flag is read after writing, so a failed write replaces the status the action would have given.
std::optional<int> answer_options(const OptionsOutcome& outcome) {
    switch (outcome.action) {
        case OptionsAction::refuse:
            // Before any dialogue and without the key wait: the command line is the user's to mend.
            write_refusal(stderr, outcome);
            return std::ferror(stderr) != 0 ? EXIT_OUTPUT_FAILED : EXIT_INPUT_REFUSED;
        case OptionsAction::help:
            write_help(stdout, png_available());
            return std::ferror(stdout) != 0 ? EXIT_OUTPUT_FAILED : 0;
        case OptionsAction::version:
            write_plain(stdout, "newton-roots-explain " NEWTON_ROOTS_VERSION);
            end_line(stdout);
            return std::ferror(stdout) != 0 ? EXIT_OUTPUT_FAILED : 0;
        case OptionsAction::run:
            break;
    }
    return std::nullopt;
}

int run_companion(std::FILE* input, const Console& console, const CompanionOptions& options, bool colour,
                  SectionBounds* bounds) {
    // Lives in this stack frame while the hook holds its address, so the hook must not be used
    // after this function returns.
    Companion companion;
    companion.options = &options;
    companion.colour = colour;
    companion.bounds = bounds;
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
    // A picture that could not be made or written turns whatever status the dialogue gave, success
    // included, into EXIT_OUTPUT_FAILED.
    return companion.picture_failed && status != EXIT_OUTPUT_FAILED ? EXIT_OUTPUT_FAILED : status;
}

}  // namespace newton::explain
