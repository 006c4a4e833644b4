#include "explain/row_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#ifdef NEWTON_ROOTS_THREADS
#include <thread>
#endif

#include "arithmetic/extended_precision.h"
#include "console/processors.h"

namespace newton::explain {

int available_threads() {
#ifdef NEWTON_ROOTS_THREADS
    return std::max(1, usable_processors());
#else
    return 1;
#endif
}

void for_each_band(int bands, int threads, const std::function<void(int band)>& work) {
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex lock;
    std::vector<int> given_back;  // bands a thread began and could not finish for want of memory
    // Room for every band now, on the calling thread: giving a band back never asks for memory.
    given_back.reserve(static_cast<std::size_t>(std::max(bands, 0)));
    const auto keep_failure = [&] {
        const std::scoped_lock held(lock);
        if (!failure) {
            failure = std::current_exception();
        }
        failed = true;
    };
    // Takes bands until none is left; a band that cannot have its memory is given back, for the
    // threads that go on to do, and this thread stops, leaving what it held to them.
    const auto take_bands = [&] {
        // A new thread's floating-point environment is its creator's by the C standard; pinned
        // anyway, as the dialogue pins its own, since the digits depend on it.
        pin_extended_precision();
        for (int band = next++; band < bands && !failed; band = next++) {
            try {
                work(band);
            } catch (const std::bad_alloc&) {
                const std::scoped_lock held(lock);
                given_back.push_back(band);
                return;
            } catch (...) {
                keep_failure();
            }
        }
    };
#ifdef NEWTON_ROOTS_THREADS
    std::vector<std::thread> helpers;
    const int helper_count = std::min(threads, bands) - 1;
    helpers.reserve(static_cast<std::size_t>(std::max(helper_count, 0)));
    for (int i = 0; i < helper_count; ++i) {
        try {
            helpers.emplace_back(take_bands);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer take the bands
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    take_bands();
    for (std::thread& helper : helpers) {
        helper.join();
    }
#else
    (void)threads;
    take_bands();
#endif
    // What no thread could finish, the calling one does alone now that the others have ended; a
    // band it cannot have the memory for even so ends the work.
    std::sort(given_back.begin(), given_back.end());
    for (int band = next; band < bands; ++band) {
        given_back.push_back(band);
    }
    for (const int band : given_back) {
        if (failed) {
            break;
        }
        try {
            work(band);
        } catch (...) {
            keep_failure();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace newton::explain
