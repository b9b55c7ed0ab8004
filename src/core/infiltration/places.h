// Places on the maps, in the player's position (the top-left corner of the 41 x 41 figure).
#pragma once

namespace kelvarn {

// Where the figure stands on arrival, after a door opens onto a map and after being spotted.
inline constexpr int startLeft = 408;
inline constexpr int startTop = 408;

// The entrance at the top centre of either map; all bounds inclusive.
struct DoorZone {
    int leftMin, leftMax, topMin, topMax;
    constexpr bool contains(int left, int top) const {
        return left >= leftMin && left <= leftMax && top >= topMin && top <= topMax;
    }
};
inline constexpr DoorZone doorZone{376, 440, -8, 10};

// The patrol walks along the top row, turning at these columns.
inline constexpr int patrolLeftTurn = 120;
inline constexpr int patrolRightTurn = 640;
inline constexpr int patrolStride = 2;

} // namespace kelvarn
