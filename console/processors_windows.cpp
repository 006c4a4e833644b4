/*
 * Counts the affinity mask's set bits, else takes the system's processor count.
 */
#include <windows.h>

#include "console/processors.h"

namespace newton {

int usable_processors() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 && process_mask != 0) {
        int count = 0;
        // Each step clears the lowest set bit: 1011 becomes 1010, 1000, then 0, which counts 3.
        for (; process_mask != 0; process_mask &= process_mask - 1) {
            ++count;
        }
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

}  // namespace newton
