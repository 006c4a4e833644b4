#pragma once

// Every platform's console writes its bytes this way: written and flushed at once, and the first
// failure of the run kept for first_write_error() (console.h).

#include <cstddef>
#include <cstdio>

namespace newton {

// Writes `size` bytes to `stream` and flushes it; where either fails and no write has failed
// before, keeps errno as the run's first write error.
void write_and_flush(std::FILE* stream, const char* bytes, std::size_t size);

// Whether the write that just failed found its reader gone (a closed pipe); each platform's
// console says, from errno and what else its system keeps.
bool write_found_reader_gone();

}  // namespace newton
