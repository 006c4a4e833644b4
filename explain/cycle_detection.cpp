#include "explain/cycle_detection.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace newton::explain {

Cycle find_cycle(const std::vector<Iterate>& iterates) {
    // Bits, not values: 0 and -0 are different iterates, and the comparison must be exact.
    std::unordered_map<std::uint64_t, std::size_t> seen;
    for (std::size_t i = 0; i < iterates.size(); ++i) {
        const std::uint64_t key = (std::uint64_t{std::bit_cast<std::uint32_t>(iterates[i].x)} << 32U) |
                                  std::bit_cast<std::uint32_t>(iterates[i].y);
        const auto [where, inserted] = seen.emplace(key, i);
        if (!inserted) {
            return {true, where->second, i};
        }
    }
    return {};
}

}  // namespace newton::explain
