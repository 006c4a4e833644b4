#include <cstdio>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "explain/companion.h"
#include "explain/options.h"
#include "explain/png_file.h"

namespace {

int run(int argc, char** argv) {
    const newton::explain::OptionsOutcome outcome = newton::explain::parse_options(argc, argv);
    switch (outcome.action) {
        case newton::explain::OptionsAction::refuse:
            // Before any dialogue and without the key wait: the command line is the user's to mend.
            newton::explain::write_refusal(stderr, outcome);
            return std::ferror(stderr) != 0 ? newton::EXIT_OUTPUT_FAILED : newton::EXIT_INPUT_REFUSED;
        case newton::explain::OptionsAction::help:
            newton::explain::write_help(stdout, newton::explain::png_available());
            return std::ferror(stdout) != 0 ? newton::EXIT_OUTPUT_FAILED : 0;
        case newton::explain::OptionsAction::version:
            newton::write_plain(stdout, "newton-roots-explain " NEWTON_ROOTS_VERSION);
            newton::end_line(stdout);
            return std::ferror(stdout) != 0 ? newton::EXIT_OUTPUT_FAILED : 0;
        case newton::explain::OptionsAction::run:
            break;
    }
    const newton::Console console{stdout, stderr, true};
    return newton::explain::run_companion(stdin, console, outcome.options, newton::supports_colour(stdout));
}

}  // namespace

int main(int argc, char** argv) {
    newton::open_console();
    const int status = run(argc, argv);
    newton::report_output_failure(stdout, stderr);
    return status;
}
