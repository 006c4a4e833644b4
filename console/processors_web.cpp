#include "console/processors.h"

namespace newton {

// The page's WebAssembly runs on the one thread of its worker; the page spreads its work over
// workers of its own.
int usable_processors() { return 1; }

}  // namespace newton
