// What the guards watch, in the order in which they are tested after each step. The two patrol
// lines apply on either map; each drawn guard watches one column and one row of its own map.
#pragma once

#include "core/infiltration/walls.h"

#include <array>

namespace kelvarn {

enum class Map { Outdoor, Indoor };

// Which lines a group holds: the patrol's (on either map) or one map's drawn guards.
enum class Applies { Always, Outdoor, Indoor };

enum class Watch {
    PatrolRight, // MovinGuard1: the figure at or right of its column
    PatrolLeft,  // MovinGuard2: the figure at or left of its column
    Line,        // a drawn guard: `axis` equals `value`, the other coordinate in [from, to]
};

struct SightLine {
    Applies applies;
    Watch watch;
    Axis axis;
    int value;
    int from; // inclusive
    int to;   // inclusive
    const char* watcher;
};

// The rows in which the patrolling guard can see the figure.
inline constexpr int patrolRowFrom = -8;
inline constexpr int patrolRowTo = 12;

inline constexpr auto sightLines = std::to_array<SightLine>({
    {Applies::Always, Watch::PatrolRight, Axis::Top, 0, patrolRowFrom, patrolRowTo,
     "patrol, running right"},
    {Applies::Always, Watch::PatrolLeft, Axis::Top, 0, patrolRowFrom, patrolRowTo,
     "patrol, running left"},
    {Applies::Outdoor, Watch::Line, Axis::Left, 168, 288, 408, "outdoor guard 1, column"},
    {Applies::Outdoor, Watch::Line, Axis::Left, 416, 8, 240, "outdoor guard 3, column"},
    {Applies::Outdoor, Watch::Line, Axis::Left, 272, 56, 160, "outdoor guard 2, column"},
    {Applies::Outdoor, Watch::Line, Axis::Top, 288, 112, 280, "outdoor guard 1, row"},
    {Applies::Outdoor, Watch::Line, Axis::Top, 160, 416, 512, "outdoor guard 3, row"},
    {Applies::Outdoor, Watch::Line, Axis::Top, 88, 256, 336, "outdoor guard 2, row"},
    {Applies::Indoor, Watch::Line, Axis::Left, 340, 232, 288, "indoor guard 3, column"},
    {Applies::Indoor, Watch::Line, Axis::Left, 272, 240, 288, "indoor guard 2, column"},
    {Applies::Indoor, Watch::Line, Axis::Left, 168, -8, 32, "indoor guard 1, column"},
    {Applies::Indoor, Watch::Line, Axis::Top, 288, 336, 640, "indoor guard 3, row"},
    {Applies::Indoor, Watch::Line, Axis::Top, 240, 232, 512, "indoor guard 2, row"},
    {Applies::Indoor, Watch::Line, Axis::Top, 32, 120, 224, "indoor guard 1, row"},
});

// Whether a drawn guard's line holds the figure.
constexpr bool onLine(const SightLine& line, int left, int top) {
    int tested = line.axis == Axis::Left ? left : top;
    int other = line.axis == Axis::Left ? top : left;
    return tested == line.value && other >= line.from && other <= line.to;
}

// The squares of the guards drawn into the map pictures, in window pixels (inclusive).
struct GuardSquare {
    Map map;
    int left, right, top, bottom;
};

inline constexpr auto drawnGuards = std::to_array<GuardSquare>({
    {Map::Outdoor, 170, 206, 295, 332},
    {Map::Outdoor, 275, 312, 90, 128},
    {Map::Outdoor, 422, 456, 158, 196},
    {Map::Indoor, 173, 207, 34, 72},
    {Map::Indoor, 272, 308, 238, 275},
    {Map::Indoor, 341, 378, 289, 327},
});

} // namespace kelvarn
