#pragma once

// A line on a terminal that tells how far a long piece of work has come, the share done and the
// time left, written over in place (a carriage return before each) and wiped at the end, so that
// what follows starts on a clean line.

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace newton::explain {

struct ProgressLine {
    std::FILE* stream = nullptr;
    std::chrono::steady_clock::time_point start;
    std::size_t width = 0;  // columns of the line shown last, to wipe
};

ProgressLine start_progress(std::FILE* stream);

// Shows `done` of `total` parts, with the time left at the pace so far.
void show_progress(ProgressLine& line, long long done, long long total);

// Wipes the line.
void end_progress(ProgressLine& line);

}  // namespace newton::explain
