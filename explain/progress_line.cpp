/*
 * Redraws one line of a stream with the picture's percentage and estimated time left.
 * start_progress comes first, show_progress may follow repeatedly, and end_progress clears the
 * line; the stored width tells how much to cover.
 */
#include "explain/progress_line.h"

#include <string>

#include "console/console.h"
#include "explain/explain_texts.h"

namespace newton::explain {
namespace {

// Seconds up to this many, minutes beyond.
constexpr long long MOST_SECONDS_SHOWN = 99;
constexpr long long SECONDS_PER_MINUTE = 60;
constexpr long long PERCENT = 100;

// For a width of 3 this writes a return, three spaces and a return, leaving the cursor at the
// line's start.
void wipe(ProgressLine& line) {
    std::string blank(line.width + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    write_plain(line.stream, blank);
    line.width = 0;
}

}  // namespace

ProgressLine start_progress(std::FILE* stream) { return {stream, std::chrono::steady_clock::now(), 0}; }

// `total` must not be zero, as the percentage divides by it.
void show_progress(ProgressLine& line, long long done, long long total) {
    // Windows-1251, one column a byte.
    std::string text = std::string(texts::PROGRESS_PICTURE.c_str()) + std::to_string(done * PERCENT / total) + "%";
    if (done > 0 && done < total) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - line.start)
                .count();
        // Rounded up: 2000 ms for 3 of 10 gives 4666 ms, shown as 5 seconds.
        const long long seconds_left = (elapsed * (total - done) / done + 999) / 1000;
        text += texts::PROGRESS_LEFT.c_str();
        text += seconds_left <= MOST_SECONDS_SHOWN
                    ? std::to_string(seconds_left) + texts::PROGRESS_SECONDS.c_str()
                    : std::to_string((seconds_left + SECONDS_PER_MINUTE - 1) / SECONDS_PER_MINUTE) +
                          texts::PROGRESS_MINUTES.c_str();
    }
    // Measured before padding, so the padding is not counted as text next time.
    const std::size_t width = text.size();
    if (width < line.width) {
        text += std::string(line.width - width, ' ');  // over the longer line before
    }
    write_plain(line.stream, "\r");
    print_text(line.stream, text.c_str());
    line.width = width;
}

void end_progress(ProgressLine& line) { wipe(line); }

}  // namespace newton::explain
