#include <cstdio>

#include "console/console.h"
#include "explain/companion.h"

int main() {
    newton::open_console();
    const newton::Console console{stdout, stderr, true};
    return newton::explain::run_companion(stdin, console, newton::supports_colour(stdout));
}
