/*
 * Parses the command line, then either returns the status the options already settle or runs the
 * companion from standard input to standard output. The console is opened before any of this.
 */
#include <cstdio>
#include <optional>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "explain/companion.h"
#include "explain/options.h"

namespace {

int run(int argc, char** argv) {
    const newton::explain::OptionsOutcome outcome = newton::explain::parse_options(argc, argv);
    if (const std::optional<int> status = newton::explain::answer_options(outcome)) {
        return *status;
    }
    const newton::Console console{stdout, stderr, true};
    return newton::explain::run_companion(stdin, console, outcome.options, newton::supports_colour(stdout));
}

}  // namespace

int main(int argc, char** argv) {
    newton::open_console();
    newton::end_when_reader_gone(newton::EXIT_OUTPUT_FAILED);
    const int status = run(argc, argv);
    // Reached on both paths through run, so what answering the options printed is covered too.
    newton::report_output_failure(stdout, stderr);
    return status;
}
