// The map pictures are painted from the block layout; the walls are rules on the figure's
// position. The two must agree: each rule line lies along the side of the block it fences.
#include "core/infiltration/map_layout.h"
#include "core/infiltration/places.h"
#include "core/infiltration/walls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kelvarn {
namespace {

constexpr int figureSize = 41;

// The bounding box of the parts of a block on one map.
std::optional<PixelRect> blockOnMap(const std::string& name, Map map) {
    std::optional<PixelRect> box;
    for (const MapBlock& block : mapBlocks) {
        std::string blockName = block.name;
        bool same = blockName == name || blockName.rfind(name + ",", 0) == 0;
        if (!same || !onMap(block.maps, map)) continue;
        if (!box) {
            box = block.rect;
        } else {
            box->left = std::min(box->left, block.rect.left);
            box->right = std::max(box->right, block.rect.right);
            box->top = std::min(box->top, block.rect.top);
            box->bottom = std::max(box->bottom, block.rect.bottom);
        }
    }
    return box;
}

TEST(MapLayout, EveryBlockRuleStopsTheFigureBetweenOnePixelShortAndSevenPixelsIn) {
    int checked = 0;
    for (const WallRule& rule : wallRules) {
        std::string fences = rule.fences;
        if (fences.find("edge") != std::string::npos) continue; // the floor's fence
        const std::string name = fences.substr(0, fences.find(','));
        for (Map map : {Map::Outdoor, Map::Indoor}) {
            std::optional<PixelRect> block = blockOnMap(name, map);
            ASSERT_TRUE(block) << "no block '" << name << "' for rule " << fences;
            // How far the figure's leading edge stands inside the block on the rule's line.
            int into = 0;
            if (rule.axis == Axis::Left)
                into = rule.push > 0 ? block->right - rule.value
                                     : rule.value + figureSize - 1 - block->left;
            else
                into = rule.push > 0 ? block->bottom - rule.value
                                     : rule.value + figureSize - 1 - block->top;
            EXPECT_GE(into, -1) << fences;
            EXPECT_LE(into, 7) << fences;
            // The rule's range lets the figure overlap the side it fences.
            const int near = rule.axis == Axis::Left ? block->top : block->left;
            const int far = rule.axis == Axis::Left ? block->bottom : block->right;
            EXPECT_LE(rule.from, far) << fences;
            EXPECT_GE(rule.to + figureSize - 1, near) << fences;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * 41);
}

TEST(MapLayout, BlocksLieOnTheFloorAndTheEntranceAtItsTopCentre) {
    for (const MapBlock& block : mapBlocks) {
        EXPECT_GE(block.rect.left, mapFloor.left) << block.name;
        EXPECT_LE(block.rect.right, mapFloor.right) << block.name;
        EXPECT_GE(block.rect.top, mapFloor.top) << block.name;
        EXPECT_LE(block.rect.bottom, mapFloor.bottom) << block.name;
    }
    // Wherever the figure stands in the door zone, it covers part of the entrance bar.
    EXPECT_GE(doorZone.leftMin + figureSize - 1, entranceBar.left);
    EXPECT_LE(doorZone.leftMax, entranceBar.right);
    EXPECT_GE(doorZone.topMin + figureSize - 1, entranceBar.bottom);
    EXPECT_LE(doorZone.topMax, entranceBar.bottom);
}

TEST(MapLayout, DrawnGuardsStandOnOpenFloorOfTheirMap) {
    for (const GuardSquare& guard : drawnGuards) {
        EXPECT_GE(guard.left, mapFloor.left);
        EXPECT_LE(guard.right, mapFloor.right);
        EXPECT_GE(guard.top, mapFloor.top);
        EXPECT_LE(guard.bottom, mapFloor.bottom);
        for (const MapBlock& block : mapBlocks) {
            if (!onMap(block.maps, guard.map)) continue;
            bool overlaps = guard.left <= block.rect.right && guard.right >= block.rect.left &&
                            guard.top <= block.rect.bottom && guard.bottom >= block.rect.top;
            EXPECT_FALSE(overlaps) << "a guard at " << guard.left << "," << guard.top
                                   << " stands on the " << block.name;
        }
    }
}

} // namespace
} // namespace kelvarn
