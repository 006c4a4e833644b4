#pragma once

#include <cstdio>

#include "dialogue/dialogue.h"
#include "explain/run_log.h"

namespace newton::explain {

// One verdict for each root line x1 to xN: how its search converged, the two measures of the
// accuracy mark against the typed polynomial, and for a marked line the reason in words.
void write_verdicts(std::FILE* out, const DialogueRecord& record, const RunLog& log);

}  // namespace newton::explain
