// The browser edition's program, one WebAssembly module for both programs: run by node as a
// console program (newton-roots, or the companion with the first argument "explain" and then its
// options), or on the page, where the dialogue starts again after each key wait, as a page does
// not end.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "explain/companion.h"
#include "explain/options.h"
#include "web/web_input.h"

// NOLINTBEGIN: the host's function is JavaScript, written in emscripten's macros.
EM_JS(int, newton_host_is_page, (), { return Module.newtonHost.page ? 1 : 0; });
// NOLINTEND

int main(int argc, char** argv) {
    newton::open_console();
    const bool companion = argc > 1 && std::strcmp(argv[1], "explain") == 0;
    newton::explain::OptionsOutcome outcome;
    if (companion) {
        // The companion's command line as its own entry sees it, "explain" standing for its name.
        outcome = newton::explain::parse_options(argc - 1, argv + 1);
        if (const std::optional<int> status = newton::explain::answer_options(outcome)) {
            std::exit(*status);
        }
    }
    const newton::Console console{stdout, stderr, true};
    int status = 0;
    do {
        // Each dialogue reads afresh, as a program started again would: what the last one left
        // unread of a line goes with it.
        std::FILE* input = newton::web::open_host_input();
        if (input == nullptr) {
            return newton::EXIT_INPUT_REFUSED;
        }
        status = companion
                     ? newton::explain::run_companion(input, console, outcome.options, newton::supports_colour(stdout))
                     : newton::run_dialogue(input, console);
        std::fclose(input);
    } while (newton_host_is_page() != 0);
    // The status reaches node as the process's, also after the program was suspended.
    std::exit(status);
}
