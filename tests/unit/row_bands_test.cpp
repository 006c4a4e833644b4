// The bands of work shared by threads: a band that cannot have its memory on a helper thread is
// done again by the others, each band's result kept once; where not even the calling thread can
// do it, the want of memory reaches the caller.

#include "explain/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr int BANDS = 60;
constexpr int THREADS = 8;

// Runs the bands where each fails for want of memory the first time a thread other than the
// calling one tries it, or, `always_fail`, on every try on any thread.
struct BandRun {
    std::vector<int> done;  // how often each band ran to its end
    bool threw_bad_alloc = false;
};

BandRun run_bands(bool always_fail) {
    BandRun run;
    run.done.assign(BANDS, 0);
    // Ints, not bools: a one-byte exchange needs libatomic on some CPUs (RISC-V).
    std::vector<std::atomic<int>> tried_off_caller(BANDS);
    std::mutex lock;
    const std::thread::id caller = std::this_thread::get_id();
    try {
        newton::explain::for_each_band(BANDS, THREADS, [&](int band) {
            if (always_fail) {
                throw std::bad_alloc();
            }
            if (std::this_thread::get_id() != caller &&
                tried_off_caller[static_cast<std::size_t>(band)].exchange(1) == 0) {
                throw std::bad_alloc();
            }
            const std::scoped_lock held(lock);
            ++run.done[static_cast<std::size_t>(band)];
        });
    } catch (const std::bad_alloc&) {
        run.threw_bad_alloc = true;
    }
    return run;
}

TEST(RowBands, BandsAThreadCouldNotFinishAreDoneByTheOthersOnce) {
    const BandRun run = run_bands(false);
    EXPECT_FALSE(run.threw_bad_alloc);
    EXPECT_EQ(run.done, std::vector<int>(BANDS, 1));
}

TEST(RowBands, WantOfMemoryOnTheCallingThreadReachesTheCaller) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser edition is built without catching exceptions";
#endif
    const BandRun run = run_bands(true);
    EXPECT_TRUE(run.threw_bad_alloc);
    EXPECT_EQ(run.done, std::vector<int>(BANDS, 0));
}

}  // namespace
