#pragma once

// The answer beside the lesson: every root of the polynomial in memory, found again in the
// extended type independently of the run and proven, and which root each printed line stands for.

#include <cstdio>

#include "dialogue/dialogue.h"

namespace newton::explain {

void write_answer(std::FILE* out, const DialogueRecord& record);

}  // namespace newton::explain
