/*
 * Looks up the route of one map in a text file of the source tree, where a line holds the map's
 * name and then pairs of an arrow and a count. The first line with that name is used, and
 * arrowCode() turns its arrows into key codes. A file that does not open yields no lines and ends
 * in the same error as an unknown map.
 */
#include "safe_routes.h"

#include "core/form/form.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kelvarn {

namespace {

std::uint16_t arrowCode(const std::string& name) {
    if (name == "Left") return VK_LEFT;
    if (name == "Up") return VK_UP;
    if (name == "Right") return VK_RIGHT;
    if (name == "Down") return VK_DOWN;
    return 0;
}

} // namespace

Route safeRoute(std::string_view map) {
    const std::string path = KELVARN_SOURCE_DIR "/tests/support/safe_routes.txt";
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name;
        // Skips blank lines as well as other maps, so errors in their legs go unnoticed here.
        if (!(words >> name) || name != map) continue;
        Route route;
        std::string arrow;
        while (words >> arrow) {
            int presses = 0;
            const std::uint16_t key = arrowCode(arrow);
            // Rejects an unknown arrow, a missing count and a count below 1, so that "Left 3 Up"
            // throws instead of giving a shortened route.
            if (key == 0 || !(words >> presses) || presses <= 0)
                throw std::runtime_error(path + ": a leg of the " + name +
                                         " route is no arrow and count");
            route.push_back({key, presses});
        }
        return route;
    }
    throw std::runtime_error(path + " has no route for the " + std::string(map) + " map");
}

} // namespace kelvarn
