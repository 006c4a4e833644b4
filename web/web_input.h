#pragma once

#include <cstdio>

namespace newton::web {

// The keyboard of the host as a stream: the page's terminal hands over each line once it is
// ended, as a console in its usual mode does; node hands over its standard input. Reads suspend
// the program (Asyncify) until the host has something or says the input has ended. Closed, it
// drops what the host still holds of a line it read in part.
std::FILE* open_host_input();

}  // namespace newton::web
