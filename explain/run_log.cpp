/*
 * Builds a record of a run from the solver's callbacks, and looks searches up in it by root slot.
 * A start event opens a new entry, and step, deflation and end events go into the last entry, so a
 * start must come before them: back() needs a non-empty vector.
 */
#include "explain/run_log.h"

namespace newton::explain {
namespace {

RunLog& log_of(void* context) { return *static_cast<RunLog*>(context); }

void on_start(void* context, const SearchStartEvent& event) {
    SearchLog search;
    search.start = event;
    log_of(context).searches.push_back(search);
}

void on_step(void* context, const NewtonStepEvent& event) { log_of(context).searches.back().steps.push_back(event); }

void on_end(void* context, const SearchEndEvent& event) { log_of(context).searches.back().end = event; }

void on_deflation(void* context, const DeflationEvent& event) {
    SearchLog& search = log_of(context).searches.back();
    search.deflation = event;
    search.deflated = true;
}

void on_restart(void* context, const RestartEvent& /*event*/) { log_of(context).searches.clear(); }

}  // namespace

SolverObserver logging_observer(RunLog& log) { return {&log, on_start, on_step, on_end, on_deflation, on_restart}; }

const SearchLog* search_of_slot(const RunLog& log, int slot) {
    for (const SearchLog& search : log.searches) {
        // A complex root found at degree 5 also fills slot 4 with its conjugate, so slot 4 matches
        // here through 5 - 1.
        const bool conjugate = search.deflated && !search.deflation.real && search.end.degree - 1 == slot;
        if (search.end.degree == slot || conjugate) {
            return &search;
        }
    }
    return nullptr;
}

}  // namespace newton::explain
