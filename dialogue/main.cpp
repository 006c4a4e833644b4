#include <cstdio>

#include "console/console.h"
#include "dialogue/dialogue.h"

int main() {
    newton::open_console();
    const newton::Console console{stdout, stderr, true};
    return newton::run_dialogue(stdin, console);
}
