// The walls of both maps, as one-pixel lines on the figure's position, in the order in which
// they are applied.
#pragma once

#include <array>

namespace kelvarn {

enum class Axis { Left, Top };

// Fires when the tested coordinate equals `value` and the other lies in [from, to]; then the
// tested coordinate moves by `push`.
struct WallRule {
    Axis axis;
    int value;
    int from;
    int to;
    int push;
    const char* fences;
};

inline constexpr auto wallRules = std::to_array<WallRule>({
    {Axis::Left, 480, 296, 384, +1, "bottom block, right side"},
    {Axis::Left, 464, 240, 288, +1, "bar, right side"},
    {Axis::Left, 416, 120, 232, +1, "centre block, right side"},
    {Axis::Left, 488, 32, 120, +1, "tall block, right side"},
    {Axis::Left, 328, 259, 296, +1, "pillar, right side"},
    {Axis::Left, 232, 192, 288, +1, "left block, right side"},
    {Axis::Left, 256, 56, 128, +1, "upper-left block, right side"},
    {Axis::Left, 408, 24, 96, +1, "corner block, right side"},
    {Axis::Left, 393, 0, 24, +1, "top bar, right end"},
    {Axis::Left, 120, 0, 408, +1, "west edge"},
    {Axis::Left, 216, 296, 384, -1, "bottom block, left side"},
    {Axis::Left, 128, 184, 288, -1, "left block, left side"},
    {Axis::Left, 128, 40, 128, -1, "upper-left block, left side"},
    {Axis::Left, 224, 5, 32, -1, "top bar, left end"},
    {Axis::Left, 416, 32, 115, -1, "tall block, left side"},
    {Axis::Left, 512, 128, 248, -1, "right block, left side"},
    {Axis::Left, 552, 288, 408, -1, "bottom-right block, left side"},
    {Axis::Left, 632, 0, 408, -1, "east edge"},
    {Axis::Left, 352, 240, 288, -1, "bar, left side"},
    {Axis::Left, 280, 256, 288, -1, "pillar, left side"},
    {Axis::Left, 232, 160, 208, -1, "small block, left side"},
    {Axis::Left, 296, 120, 160, -1, "centre block, left side"},
    {Axis::Top, 384, 216, 480, +1, "bottom block, bottom side"},
    {Axis::Top, 288, 352, 464, +1, "bar, bottom side"},
    {Axis::Top, 248, 512, 632, +1, "right block, bottom side"},
    {Axis::Top, 232, 304, 416, +1, "centre block, bottom side"},
    {Axis::Top, 224, 240, 296, +1, "small block, bottom side"},
    {Axis::Top, 288, 128, 224, +1, "left block, bottom side"},
    {Axis::Top, 136, 128, 256, +1, "upper-left block, bottom side"},
    {Axis::Top, 120, 424, 488, +1, "tall block, bottom side"},
    {Axis::Top, 56, 256, 336, +1, "top bar, bottom side"},
    {Axis::Top, 96, 344, 408, +1, "corner block, bottom side"},
    {Axis::Top, -10, 120, 632, +1, "top edge"},
    {Axis::Top, 288, 560, 632, -1, "bottom-right block, top side"},
    {Axis::Top, 120, 512, 632, -1, "right block, top side"},
    {Axis::Top, 32, 424, 488, -1, "tall block, top side"},
    {Axis::Top, 240, 352, 464, -1, "bar, top side"},
    {Axis::Top, 296, 236, 480, -1, "bottom block, top side"},
    {Axis::Top, 256, 280, 328, -1, "pillar, top side"},
    {Axis::Top, 160, 240, 296, -1, "small block, top side"},
    {Axis::Top, 120, 304, 414, -1, "centre block, top side"},
    {Axis::Top, 2, 232, 384, -1, "top bar, top side"},
    {Axis::Top, 40, 128, 224, -1, "upper-left block, top side"},
    {Axis::Top, 184, 128, 224, -1, "left block, top side"},
    {Axis::Top, 410, 120, 560, -1, "bottom edge"},
});

// One pass of the rules over a position, each rule tried once, in table order, on the position
// as the rules before it left it.
constexpr void applyWallRules(int& left, int& top) {
    for (const WallRule& rule : wallRules) {
        int& tested = rule.axis == Axis::Left ? left : top;
        int other = rule.axis == Axis::Left ? top : left;
        if (tested == rule.value && other >= rule.from && other <= rule.to) tested += rule.push;
    }
}

} // namespace kelvarn
