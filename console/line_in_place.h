#pragma once

// What a line written over in place (a progress line) needs of its terminal: how wide it is, so
// that the line never wraps and scrolls, and whether the program was stopped and continued
// meanwhile, so that a pace measured across the stop leaves the stopped time out.

#include <cstdio>

namespace newton {

// The columns of the terminal `stream` writes to; 0 where it is none or does not tell.
int terminal_columns(std::FILE* stream);

// From watch_continues(true) until watch_continues(false), each continue after a stop (SIGCONT,
// after `fg`, `bg` or `kill -CONT`) is counted, where the program has not been given a handler of
// its own for it. Where the platform has no stops, nothing is counted.
void watch_continues(bool watch);
unsigned long continues_seen();

}  // namespace newton
