/*
 * Runs one dialogue over the standard streams and returns its status, after any output failure is
 * reported on stderr.
 */
#include <cstdio>

#include "console/console.h"
#include "dialogue/dialogue.h"

int main() {
    newton::open_console();
    newton::end_when_reader_gone(newton::EXIT_OUTPUT_FAILED);
    const newton::Console console{stdout, stderr, true};
    const int status = newton::run_dialogue(stdin, console);
    newton::report_output_failure(stdout, stderr);
    return status;
}
