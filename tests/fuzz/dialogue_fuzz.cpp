// The whole dialogue on the fuzzer's bytes as standard input, in process, with the key wait off.
// Whatever the bytes, the run ends with status 0, 1 or 2, prints no "nan" or "inf", every root
// line without the accuracy mark is a root by the verdict's own measure, and a report without a
// mark makes the typed polynomial.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/texts.h"
#include "solver/verdict.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "dialogue fuzz: %s\n", what);
        std::abort();
    }
}

void check_report(std::string_view out, int status, const newton::DialogueRecord& record) {
    require(status == 0 || status == 1 || status == 2, "exit status outside 0, 1, 2");
    require(out.find("nan") == std::string_view::npos && out.find("inf") == std::string_view::npos,
            "nan or inf printed");
    if (status == 1) {
        return;
    }
    bool any_marked = false;
    for (int slot = 1; slot <= record.typed.degree; ++slot) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "\nx%d=", slot);
        const std::size_t line = out.find(prefix);
        require(line != std::string_view::npos, "root line missing");
        const std::size_t end = out.find('\n', line + 1);
        const std::string_view text = out.substr(line + 1, end - line - 1);
        // A root line ends in "i"; a marked one goes on with the mark.
        const bool printed_marked = text.back() != 'i';
        const bool marked = record.judgement.marked[slot];
        require(printed_marked == marked, "the printed mark disagrees with the verdict");
        any_marked = any_marked || marked;
        if (!marked) {
            require(record.judgement.roots[slot].confirmed, "unmarked root line is not a root");
        }
    }
    require((status == 2) == any_marked, "exit status disagrees with the marks");
    require(any_marked || record.judgement.report_confirmed, "unmarked report does not hold every root");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer: an empty input is a file with nothing in it.
    std::FILE* input = size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    char* out_buffer = nullptr;
    std::size_t out_size = 0;
    std::FILE* out = open_memstream(&out_buffer, &out_size);
    std::FILE* err = std::fopen("/dev/null", "w");
    require(input != nullptr && out != nullptr && err != nullptr, "streams could not be opened");

    newton::DialogueRecord record;
    const int status = newton::run_dialogue(input, {out, err, false}, &record);
    std::fclose(out);
    check_report({out_buffer, out_size}, status, record);
    std::free(out_buffer);
    std::fclose(err);
    std::fclose(input);
    return 0;
}
