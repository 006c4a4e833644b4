// The picture's progress line: the time left at the pace of the work, which a stop does not slow,
// and a line that keeps within the terminal's width.

#include "explain/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "console/line_in_place.h"
#include "explain/explain_texts.h"

namespace {

using newton::explain::progress_text;
using newton::explain::ProgressPace;
namespace texts = newton::explain::texts;
using std::chrono::seconds;

const std::chrono::steady_clock::time_point START{};

std::string line(const std::string& share, const std::string& left) {
    return std::string(texts::PROGRESS_PICTURE.c_str()) + share + texts::PROGRESS_LEFT.c_str() + left;
}

std::string seconds_left(long long count) { return std::to_string(count) + texts::PROGRESS_SECONDS.c_str(); }

TEST(ProgressLine, TimeLeftAtThePaceOfTheWork) {
    ProgressPace pace{START, 0, 0, -1};
    EXPECT_EQ(progress_text(pace, 10, 100, START + seconds(1), 0, 0), line("10%", seconds_left(9)));
    EXPECT_EQ(progress_text(pace, 50, 100, START + seconds(5), 0, 0), line("50%", seconds_left(5)));
}

// An hour stopped between two updates: the estimate before the stop stays until the pace is
// measured again from the first update after it, at the same ten parts a second.
TEST(ProgressLine, TimeStoppedIsNotWork) {
    ProgressPace pace{START, 0, 0, -1};
    EXPECT_EQ(progress_text(pace, 10, 100, START + seconds(1), 0, 0), line("10%", seconds_left(9)));
    const auto continued = START + seconds(3601);
    EXPECT_EQ(progress_text(pace, 11, 100, continued, 1, 0), line("11%", seconds_left(9)));
    EXPECT_EQ(progress_text(pace, 21, 100, continued + seconds(1), 1, 0), line("21%", seconds_left(8)));
}

TEST(ProgressLine, KeepsTheLastColumnOfTheTerminalFree) {
    const std::string whole = line("10%", seconds_left(9));
    for (const int columns : {0, 20, 30, static_cast<int>(whole.size()), static_cast<int>(whole.size()) + 1, 200}) {
        ProgressPace pace{START, 0, 0, -1};
        const std::string shown = progress_text(pace, 10, 100, START + seconds(1), 0, columns);
        const bool cut = columns > 0 && whole.size() >= static_cast<std::size_t>(columns);
        EXPECT_EQ(shown, cut ? whole.substr(0, static_cast<std::size_t>(columns - 1)) : whole) << columns;
    }
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The continues are counted while watched only, and a handler of the program's own stays.
TEST(ProgressLine, CountsContinuesWhileWatched) {
    const unsigned long before = newton::continues_seen();
    newton::watch_continues(true);
    std::raise(SIGCONT);
    EXPECT_EQ(newton::continues_seen(), before + 1);
    newton::watch_continues(false);
    std::raise(SIGCONT);
    EXPECT_EQ(newton::continues_seen(), before + 1);
}
#endif

}  // namespace
