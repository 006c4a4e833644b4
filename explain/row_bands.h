#pragma once

// Work split into bands taken in turn by a few threads. Each band's result depends on the band
// alone, so whatever the number of threads, and whichever takes which band, the whole is the same.

#include <functional>

namespace newton::explain {

// The processors the program may run on (its CPU affinity); 1 where the build has no threads.
int available_threads();

// Calls work(band) once for each band 0 to bands - 1 on up to `threads` threads (the calling one
// among them), and returns when every band is done. A thread that cannot be started is done
// without; a band that cannot have its memory stops its thread and is done by those left, or by
// the calling thread alone once the others have ended, so that `work` must be able to do a band
// again from the start. An exception from a band (std::bad_alloc where even the calling thread
// alone could not do it) is thrown again here, after the other threads have stopped.
void for_each_band(int bands, int threads, const std::function<void(int band)>& work);

}  // namespace newton::explain
