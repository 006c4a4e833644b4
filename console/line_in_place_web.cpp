#include "console/line_in_place.h"

namespace newton {

// The page shows no line written over in place, and its program is never stopped.
int terminal_columns(std::FILE* /*stream*/) { return 0; }
void watch_continues(bool /*watch*/) {}
unsigned long continues_seen() { return 0; }

}  // namespace newton
