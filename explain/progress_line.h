#pragma once

// A line on a terminal that tells how far a long piece of work has come, the share done and the
// time left, written over in place (a carriage return before each) and wiped at the end, so that
// what follows starts on a clean line.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace newton::explain {

// The pace of the work, from which the time left is told: measured from the start, and again from
// the first update after a continue, so that time spent stopped does not count as work.
struct ProgressPace {
    std::chrono::steady_clock::time_point since;
    long long done_since = 0;
    unsigned long continues = 0;  // the continues seen when the pace was last measured from anew
    long long seconds_left = -1;  // the last estimate, shown until a new one can be measured
};

// The line for `done` of `total` parts at `now`, `continues` being the continues seen so far:
// Windows-1251, a column a byte, within `columns` - 1 columns where the terminal's width is known
// (0 where not), so that it never wraps.
std::string progress_text(ProgressPace& pace, long long done, long long total,
                          std::chrono::steady_clock::time_point now, unsigned long continues, int columns);

struct ProgressLine {
    std::FILE* stream = nullptr;
    ProgressPace pace;
    std::size_t width = 0;  // columns of the line shown last, to wipe
};

ProgressLine start_progress(std::FILE* stream);

// Shows `done` of `total` parts, with the time left at the pace so far.
void show_progress(ProgressLine& line, long long done, long long total);

// Wipes the line.
void end_progress(ProgressLine& line);

}  // namespace newton::explain
