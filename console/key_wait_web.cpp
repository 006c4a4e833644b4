// The key wait in the browser edition: the page's terminal takes the next key, while the page
// goes on (emscripten's Asyncify suspends the program and resumes it when the key comes). Where
// the host has no keyboard (the module run by node as a console program) there is nobody to wait
// for, as on a POSIX system without a controlling terminal.

#include <emscripten/emscripten.h>

#include "console/console.h"

// NOLINTBEGIN: the host's functions are JavaScript, written in emscripten's macros.
EM_JS(int, newton_host_has_keyboard, (), { return Module.newtonHost.waitKey ? 1 : 0; });
EM_ASYNC_JS(void, newton_host_wait_key, (), { await Module.newtonHost.waitKey(); });
// NOLINTEND

namespace newton {

// The prompt is already on the terminal: standard output is the page's terminal.
void wait_for_key(const char* /*prompt*/) {
    if (newton_host_has_keyboard() != 0) {
        newton_host_wait_key();
    }
}

}  // namespace newton
