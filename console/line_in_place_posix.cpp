/*
 * Asks the terminal driver for the width, and counts SIGCONT in a handler that goes in only over
 * the default action and comes out when the saved action is put back.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

#include "console/line_in_place.h"

namespace newton {
namespace {

volatile std::sig_atomic_t continues = 0;
struct sigaction before_watching {};
bool watching = false;

// Never reset: a second watch counts on from the first one's total.
extern "C" void count_continue(int /*signal_number*/) { continues = continues + 1; }

}  // namespace

int terminal_columns(std::FILE* stream) {
    winsize size{};
    const int descriptor = fileno(stream);
    if (descriptor < 0 || ioctl(descriptor, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

void watch_continues(bool watch) {
    if (watch && !watching) {
        if (sigaction(SIGCONT, nullptr, &before_watching) != 0 || before_watching.sa_handler != SIG_DFL ||
            (before_watching.sa_flags & SA_SIGINFO) != 0) {
            return;  // the program's own handler stays
        }
        struct sigaction counting {};
        counting.sa_handler = count_continue;
        counting.sa_flags = SA_RESTART;  // a read or a write the continue meets goes on
        sigemptyset(&counting.sa_mask);
        // Stays false where the handler did not go in: a later call tries again, and no unwatch
        // puts back an action that was not replaced.
        watching = sigaction(SIGCONT, &counting, nullptr) == 0;
    } else if (!watch && watching) {
        sigaction(SIGCONT, &before_watching, nullptr);
        watching = false;
    }
}

unsigned long continues_seen() { return static_cast<unsigned long>(continues); }

}  // namespace newton
