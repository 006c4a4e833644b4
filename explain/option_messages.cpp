/*
 * Prints a refusal or the help line by line, taking the fixed words from the text tables and the
 * variable parts from the outcome of reading the options.
 */
#include "explain/option_messages.h"

#include <cstddef>
#include <string>

#include "console/console.h"
#include "console/echo.h"
#include "dialogue/texts.h"
#include "explain/option_texts.h"

namespace newton::explain {
namespace {

// How much of a refused argument the message repeats.
constexpr std::size_t SHOWN_ARGUMENT_LENGTH = 40;

}  // namespace

// The reason and the quoted argument share the first line, with the hint after them where there is
// one. The details follow on lines of their own, and the pointer to the help comes last.
void write_refusal(std::FILE* err, const OptionsOutcome& outcome) {
    print_text(err, texts::PROGRAM_PREFIX.c_str());
    print_text(err, outcome.reason);
    write_echo(err, outcome.argument, SHOWN_ARGUMENT_LENGTH);
    // The hint is the argument respelled with a decimal point, so it needs the dialogue's words
    // before it.
    if (!outcome.hint.empty()) {
        print_text(err, newton::texts::DECIMAL_POINT_HINT.c_str());
        write_plain(err, outcome.hint);
    }
    end_line(err);
    for (const std::string& line : outcome.details) {
        print_text(err, line.c_str());
        end_line(err);
    }
    print_text(err, texts::SEE_HELP.c_str());
    end_line(err);
}

void write_help(std::FILE* out, bool picture_available) {
    // The help is cut in two just after the first line on the picture, because the note that
    // pictures are unavailable belongs directly under that line. An empty string makes a blank
    // line.
    const char* const before_picture[] = {
        texts::HELP_USAGE.c_str(),
        texts::HELP_WHAT_1.c_str(),
        texts::HELP_WHAT_2.c_str(),
        texts::HELP_WHAT_3.c_str(),
        "",
        texts::HELP_START_1.c_str(),
        texts::HELP_START_2.c_str(),
        texts::HELP_WINDOW_1.c_str(),
        texts::HELP_WINDOW_2.c_str(),
        texts::HELP_WINDOW_3.c_str(),
        texts::HELP_SIZE.c_str(),
        texts::HELP_MAP_STEPS.c_str(),
        texts::HELP_COURSE_1.c_str(),
        texts::HELP_COURSE_2.c_str(),
        texts::HELP_PICTURE_1.c_str(),
    };
    const char* const after_picture[] = {
        texts::HELP_PICTURE_SIZE.c_str(),
        texts::HELP_PICTURE_SIZE_2.c_str(),
        texts::HELP_PICTURE_SIZE_3.c_str(),
        texts::HELP_THREADS_1.c_str(),
        texts::HELP_THREADS_2.c_str(),
        texts::HELP_METHOD_1.c_str(),
        texts::HELP_METHOD_2.c_str(),
        texts::HELP_METHOD_3.c_str(),
        texts::HELP_HELP.c_str(),
        texts::HELP_VERSION.c_str(),
        "",
        texts::HELP_BUDGET_1.c_str(),
        texts::HELP_BUDGET_2.c_str(),
        texts::HELP_BUDGET_3.c_str(),
        texts::HELP_BUDGET_4.c_str(),
        texts::HELP_BUDGET_5.c_str(),
        "",
        texts::HELP_STATUS.c_str(),
        texts::HELP_STATUS_2.c_str(),
    };
    // Takes its argument as auto because the two arrays differ in length and so in type.
    const auto write_lines = [out](const auto& lines) {
        for (const char* line : lines) {
            print_text(out, line);
            end_line(out);
        }
    };
    write_lines(before_picture);
    if (!picture_available) {
        print_text(out, texts::HELP_PICTURE_NONE.c_str());
        end_line(out);
    }
    write_lines(after_picture);
}

}  // namespace newton::explain
