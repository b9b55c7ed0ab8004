// The guard-free ways from the start point into the door zones, as the whole-game tests walk
// them: one file (safe_routes.txt beside this one) that the page's and the end-to-end tests and
// the screenshots read too.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvarn {

struct RouteLeg {
    std::uint16_t key; // the arrow's virtual-key code
    int presses;
};
using Route = std::vector<RouteLeg>;

// The route into the door zone of the "outdoor" or the "indoor" map. Raises std::runtime_error
// when the file has no such route or a leg that is no arrow and count.
Route safeRoute(std::string_view map);

} // namespace kelvarn
