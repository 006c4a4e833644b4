// Preloaded into the program, raises the signal NEWTON_ROOTS_SIGNAL_AT_RENAME names (a number)
// as the program calls rename or renameat, before the file is renamed: a signal that comes
// between a temporary file's creation and its rename, at a known point. stdio.h is not included:
// its declarations' throw() clauses differ between compilers.

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

namespace {

void raise_named_signal() {
    if (const char* number = std::getenv("NEWTON_ROOTS_SIGNAL_AT_RENAME")) {
        std::raise(static_cast<int>(std::strtol(number, nullptr, 10)));
    }
}

template <typename Function>
Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));  // NOLINT: dlsym's one way to a function
}

}  // namespace

extern "C" int rename(const char* old_name, const char* new_name) {
    raise_named_signal();
    using Rename = int (*)(const char*, const char*);
    static const Rename next = next_definition<Rename>("rename");
    return next(old_name, new_name);
}

extern "C" int renameat(int old_folder, const char* old_name, int new_folder, const char* new_name) {
    raise_named_signal();
    using Renameat = int (*)(int, const char*, int, const char*);
    static const Renameat next = next_definition<Renameat>("renameat");
    return next(old_folder, old_name, new_folder, new_name);
}
