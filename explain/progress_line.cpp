/*
 * Keeps a one-line progress report on a terminal, rewritten in place. start_progress begins the
 * count of continues and the clock, show_progress is called as the work advances, and end_progress
 * wipes the line and stops the watching. The ProgressLine carries the state between calls: the
 * pace for the time left, and the width shown last.
 */
#include "explain/progress_line.h"

#include <string>

#include "console/console.h"
#include "console/line_in_place.h"
#include "explain/explain_texts.h"

namespace newton::explain {
namespace {

// Seconds up to this many, minutes beyond.
constexpr long long MOST_SECONDS_SHOWN = 99;
constexpr long long SECONDS_PER_MINUTE = 60;
constexpr long long PERCENT = 100;
constexpr long long MILLISECONDS_PER_SECOND = 1000;

// The width's blanks stand between two carriage returns: the first goes back over the old text,
// the second leaves the cursor at the line's start.
void wipe(ProgressLine& line) {
    std::string blank(line.width + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    write_plain(line.stream, blank);
    line.width = 0;
}

}  // namespace

std::string progress_text(ProgressPace& pace, long long done, long long total,
                          std::chrono::steady_clock::time_point now, unsigned long continues, int columns) {
    if (continues != pace.continues) {
        // Stopped since the last update: the time since then is not the work's.
        pace.continues = continues;
        pace.since = now;
        // Without new parts since the measuring point there is nothing to divide by, so the
        // earlier estimate stays.
        pace.done_since = done;
    } else if (done > pace.done_since && done < total) {
        const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - pace.since).count();
        // Rounded up to whole seconds: 1 part of 4 done in 500 ms leaves 1500 ms, shown as 2.
        pace.seconds_left = (elapsed * (total - done) / (done - pace.done_since) + MILLISECONDS_PER_SECOND - 1) /
                            MILLISECONDS_PER_SECOND;
    }
    std::string text = std::string(texts::PROGRESS_PICTURE.c_str()) + std::to_string(done * PERCENT / total) + "%";
    if (done > 0 && done < total && pace.seconds_left >= 0) {
        text += texts::PROGRESS_LEFT.c_str();
        // Minutes are rounded up too: 99 stays in seconds, 100 becomes 2 minutes.
        text += pace.seconds_left <= MOST_SECONDS_SHOWN
                    ? std::to_string(pace.seconds_left) + texts::PROGRESS_SECONDS.c_str()
                    : std::to_string((pace.seconds_left + SECONDS_PER_MINUTE - 1) / SECONDS_PER_MINUTE) +
                          texts::PROGRESS_MINUTES.c_str();
    }
    // The last column left free: a terminal may wrap a line that fills it.
    if (columns > 0 && text.size() >= static_cast<std::size_t>(columns)) {
        text.resize(static_cast<std::size_t>(columns - 1));
    }
    return text;
}

ProgressLine start_progress(std::FILE* stream) {
    watch_continues(true);
    return {stream, {std::chrono::steady_clock::now(), 0, continues_seen(), -1}, 0};
}

void show_progress(ProgressLine& line, long long done, long long total) {
    std::string text = progress_text(line.pace, done, total, std::chrono::steady_clock::now(), continues_seen(),
                                     terminal_columns(line.stream));
    // Taken before the padding; counted with it, the width could never shrink again.
    const std::size_t width = text.size();
    if (width < line.width) {
        text += std::string(line.width - width, ' ');  // over the longer line before
    }
    write_plain(line.stream, "\r");
    print_text(line.stream, text.c_str());
    line.width = width;
}

void end_progress(ProgressLine& line) {
    wipe(line);
    watch_continues(false);
}

}  // namespace newton::explain
