// The console writes a text of any length whole: the companion's lines may be longer than the
// conversion buffer that the dialogue's fixed texts fit.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/cp1251.h"
#include "tests/unit/written_text.h"

namespace {

// Digits that say where in the text they stand, so that a piece lost, doubled or reordered shows.
std::string numbered_text(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        text += std::to_string(i) + ' ';
    }
    text.resize(length);
    return text;
}

TEST(PrintText, WritesATextLongerThanTheBufferWhole) {
    for (const std::size_t length :
         {newton::TEXT_BUFFER_SIZE - 1, newton::TEXT_BUFFER_SIZE, 3 * newton::TEXT_BUFFER_SIZE + 7}) {
        const std::string text = numbered_text(length);
        const std::string out = written([&](std::FILE* file) { newton::print_text(file, text.c_str()); });
        // ASCII is itself in every encoding the console writes; a file on Windows may start with a
        // byte order mark.
        EXPECT_TRUE(out.size() <= text.size() + 3 && out.ends_with(text)) << length << ": " << out;
    }
}

}  // namespace
