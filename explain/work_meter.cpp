#include "explain/work_meter.h"

namespace newton::explain {

void spend(WorkMeter* meter, long long units) {
    if (meter != nullptr && meter->used.fetch_add(units) + units > meter->limit) {
        throw WorkBeyondLimit{meter->limit};
    }
}

void check_within(const WorkMeter* meter) {
    if (meter != nullptr && meter->used.load() > meter->limit) {
        throw WorkBeyondLimit{meter->limit};
    }
}

}  // namespace newton::explain
