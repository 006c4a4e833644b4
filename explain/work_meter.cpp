/*
 * Adds finished work to a total shared between threads and throws once it passes the limit;
 * reaching the limit exactly is allowed.
 */
#include "explain/work_meter.h"

namespace newton::explain {
namespace {

// Adding and reading under one lock gives each caller a total that includes its own units.
long long units_used_after(WorkMeter& meter, long long units) {
    const std::scoped_lock held(meter.lock);
    meter.used += units;
    return meter.used;
}

}  // namespace

long long units_used(const WorkMeter& meter) {
    const std::scoped_lock held(meter.lock);
    return meter.used;
}

void spend(WorkMeter* meter, long long units) {
    if (meter != nullptr && units_used_after(*meter, units) > meter->limit) {
        throw WorkBeyondLimit{meter->limit};
    }
}

void check_within(const WorkMeter* meter) {
    if (meter != nullptr && units_used(*meter) > meter->limit) {
        throw WorkBeyondLimit{meter->limit};
    }
}

}  // namespace newton::explain
