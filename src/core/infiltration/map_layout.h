// The one layout of black blocks on the grey floor that both map pictures show, in window pixels
// (columns and rows inclusive). The wall rules are laid along these blocks with the figure's size
// taken into account; the map painter and the map test both read this table.
#pragma once

#include "core/form/form.h"
#include "core/infiltration/sightlines.h"

#include <array>

namespace kelvarn {

// A rectangle of window pixels, all four bounds inclusive.
struct PixelRect {
    int left, right, top, bottom;
};

// The grey floor; everything around it is the black frame.
inline constexpr PixelRect mapFloor{122, 748, 5, 444};

// One black block. `maps` says which map pictures carry it; the maps differ only in small
// details at the right edge, so those blocks come in parts.
struct MapBlock {
    const char* name;
    Applies maps;
    PixelRect rect;
};

inline constexpr auto mapBlocks = std::to_array<MapBlock>({
    {"top bar", Applies::Always, {264, 392, 41, 59}},
    {"corner block", Applies::Always, {375, 409, 60, 102}},
    {"upper-left block", Applies::Always, {164, 260, 74, 136}},
    {"tall block", Applies::Always, {456, 492, 70, 126}},
    {"centre block", Applies::Always, {335, 420, 157, 238}},
    {"small block", Applies::Always, {273, 324, 198, 231}},
    {"left block", Applies::Always, {161, 234, 222, 291}},
    {"bar", Applies::Always, {390, 468, 275, 290}},
    {"pillar", Applies::Always, {316, 335, 291, 328}},
    {"bottom block", Applies::Always, {254, 484, 329, 388}},
    // The right block reaches to the floor's right edge; outdoors its rows below 204 stop at
    // column 635, so a strip of floor shows beside them.
    {"right block, upper rows", Applies::Always, {548, mapFloor.right, 160, 204}},
    {"right block, lower rows", Applies::Outdoor, {548, 635, 205, 254}},
    {"right block, lower rows", Applies::Indoor, {548, mapFloor.right, 205, 254}},
    // The bottom-right block reaches to the floor's right and bottom edges; indoors its upper
    // rows stop at column 643, with floor beyond.
    {"bottom-right block", Applies::Outdoor, {592, mapFloor.right, 323, mapFloor.bottom}},
    {"bottom-right block, upper rows", Applies::Indoor, {592, 643, 323, 424}},
    {"bottom-right block, lower rows",
     Applies::Indoor,
     {592, mapFloor.right, 425, mapFloor.bottom}},
});

constexpr bool onMap(Applies maps, Map map) {
    return maps == Applies::Always || (maps == Applies::Outdoor) == (map == Map::Outdoor);
}

// The entrance on the outdoor map: a short red bar at the top centre, with the word "Entrance"
// beside it.
inline constexpr PixelRect entranceBar{406, 445, 5, 13};

} // namespace kelvarn
