/*
 * Counts the CPUs of the affinity mask or, where it cannot be read (a kernel mask larger than
 * cpu_set_t) or is empty, the processors online.
 */
#include <sched.h>
#include <unistd.h>

#include "console/processors.h"

namespace newton {

int usable_processors() {
#ifdef CPU_COUNT
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) {
            return count;
        }
    }
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace newton
