#include "explain/companion.h"

#include "dialogue/dialogue.h"
#include "explain/course_section.h"
#include "explain/map_section.h"
#include "explain/run_log.h"
#include "explain/verdict_section.h"

namespace newton::explain {
namespace {

struct Companion {
    RunLog log;
    bool colour = false;
};

void write_sections(void* context, const DialogueRecord& record, const Console& console) {
    const Companion& companion = *static_cast<const Companion*>(context);
    if (record.root_count <= 0) {
        return;
    }
    write_course(console.out, companion.log, record.typed);
    write_verdicts(console.out, record, companion.log);
    write_map(console.out, map_of(record), companion.colour);
    end_line(console.out);
}

}  // namespace

int run_companion(std::FILE* input, const Console& console, bool colour) {
    Companion companion;
    companion.colour = colour;
    const SolverObserver observer = logging_observer(companion.log);
    const DialogueHook hook{&observer, &companion, write_sections};
    return run_dialogue(input, console, nullptr, &hook);
}

}  // namespace newton::explain
