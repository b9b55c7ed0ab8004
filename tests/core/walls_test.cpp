// The player's steps and the wall pass: the table of 45 wall rules, one pass per step in table
// order, and the positions the figure can reach.
#include "core/infiltration/places.h"
#include "core/infiltration/walls.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using testing::Game;

// The walls of the maps as the level was drawn: tested coordinate, value, range of the other
// coordinate (inclusive) and push, in the order in which they apply.
struct DrawnWall {
    char axis; // 'L' tests Left, 'T' tests Top
    int value;
    int from;
    int to;
    int push;
};

constexpr auto drawnWalls = std::to_array<DrawnWall>({
    {'L', 480, 296, 384, +1}, // 1  bottom block, right side
    {'L', 464, 240, 288, +1}, // 2  bar, right side
    {'L', 416, 120, 232, +1}, // 3  centre block, right side
    {'L', 488, 32, 120, +1},  // 4  tall block, right side
    {'L', 328, 259, 296, +1}, // 5  pillar, right side
    {'L', 232, 192, 288, +1}, // 6  left block, right side
    {'L', 256, 56, 128, +1},  // 7  upper-left block, right side
    {'L', 408, 24, 96, +1},   // 8  corner block, right side
    {'L', 393, 0, 24, +1},    // 9  top bar, right end
    {'L', 120, 0, 408, +1},   // 10 west edge
    {'L', 216, 296, 384, -1}, // 11 bottom block, left side
    {'L', 128, 184, 288, -1}, // 12 left block, left side
    {'L', 128, 40, 128, -1},  // 13 upper-left block, left side
    {'L', 224, 5, 32, -1},    // 14 top bar, left end
    {'L', 416, 32, 115, -1},  // 15 tall block, left side
    {'L', 512, 128, 248, -1}, // 16 right block, left side
    {'L', 552, 288, 408, -1}, // 17 bottom-right block, left side
    {'L', 632, 0, 408, -1},   // 18 east edge
    {'L', 352, 240, 288, -1}, // 19 bar, left side
    {'L', 280, 256, 288, -1}, // 20 pillar, left side
    {'L', 232, 160, 208, -1}, // 21 small block, left side
    {'L', 296, 120, 160, -1}, // 22 centre block, left side
    {'T', 384, 216, 480, +1}, // 23 bottom block, bottom side
    {'T', 288, 352, 464, +1}, // 24 bar, bottom side
    {'T', 248, 512, 632, +1}, // 25 right block, bottom side
    {'T', 232, 304, 416, +1}, // 26 centre block, bottom side
    {'T', 224, 240, 296, +1}, // 27 small block, bottom side
    {'T', 288, 128, 224, +1}, // 28 left block, bottom side
    {'T', 136, 128, 256, +1}, // 29 upper-left block, bottom side
    {'T', 120, 424, 488, +1}, // 30 tall block, bottom side
    {'T', 56, 256, 336, +1},  // 31 top bar, bottom side
    {'T', 96, 344, 408, +1},  // 32 corner block, bottom side
    {'T', -10, 120, 632, +1}, // 33 top edge
    {'T', 288, 560, 632, -1}, // 34 bottom-right block, top side
    {'T', 120, 512, 632, -1}, // 35 right block, top side
    {'T', 32, 424, 488, -1},  // 36 tall block, top side
    {'T', 240, 352, 464, -1}, // 37 bar, top side
    {'T', 296, 236, 480, -1}, // 38 bottom block, top side
    {'T', 256, 280, 328, -1}, // 39 pillar, top side
    {'T', 160, 240, 296, -1}, // 40 small block, top side
    {'T', 120, 304, 414, -1}, // 41 centre block, top side
    {'T', 2, 232, 384, -1},   // 42 top bar, top side
    {'T', 40, 128, 224, -1},  // 43 upper-left block, top side
    {'T', 184, 128, 224, -1}, // 44 left block, top side
    {'T', 410, 120, 560, -1}, // 45 bottom edge
});

TEST(WallTable, HoldsTheDrawnWallsInTheirOrder) {
    ASSERT_EQ(wallRules.size(), drawnWalls.size());
    for (std::size_t i = 0; i < drawnWalls.size(); ++i) {
        const DrawnWall& want = drawnWalls[i];
        const WallRule& got = wallRules[i];
        SCOPED_TRACE("rule " + std::to_string(i + 1) + " (" + got.fences + ")");
        EXPECT_EQ(got.axis, want.axis == 'L' ? Axis::Left : Axis::Top);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.from, want.from);
        EXPECT_EQ(got.to, want.to);
        EXPECT_EQ(got.push, want.push);
    }
}

// One step from a position, keys pressed in order, and where the figure ends.
struct StepCase {
    const char* rule;
    int left;
    int top;
    std::vector<std::uint16_t> keys;
    int endLeft;
    int endTop;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << c.rule;
}

class WallPass : public ::testing::TestWithParam<StepCase> {};

TEST_P(WallPass, EndsWhereTheRulesPutTheFigure) {
    const StepCase& c = GetParam();
    Game game; // no map shown: no drawn guard watches and no door opens
    game.placePlayer(c.left, c.top);
    for (std::uint16_t key : c.keys)
        game.press(key);
    EXPECT_EQ(game.form.player.Left, c.endLeft);
    EXPECT_EQ(game.form.player.Top, c.endTop);
    EXPECT_TRUE(game.platform.transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WallPass,
    ::testing::Values(
        StepCase{"free floor, right", 408, 408, {VK_RIGHT}, 409, 408},
        StepCase{"free floor, left", 408, 408, {VK_LEFT}, 407, 408},
        StepCase{"free floor, up", 408, 408, {VK_UP}, 408, 407},
        StepCase{"free floor, down", 408, 407, {VK_DOWN}, 408, 408},
        StepCase{"a step onto a wall line is taken back", 481, 300, {VK_LEFT}, 481, 300},
        StepCase{"a push goes the rule's way, two pixels", 119, 200, {VK_RIGHT}, 121, 200},
        StepCase{"a push onwards from inside the block", 479, 300, {VK_RIGHT}, 481, 300},
        StepCase{"a corner moves the figure diagonally", 297, 160, {VK_LEFT}, 295, 159},
        StepCase{"rule 6 comes before rule 21", 231, 200, {VK_RIGHT}, 233, 200},
        StepCase{"left rule first at 480,384, from the left", 479, 384, {VK_RIGHT}, 481, 384},
        StepCase{"left rule first at 480,384, from above", 480, 383, {VK_DOWN}, 481, 384},
        StepCase{"rule 5 then rule 38, from the left", 327, 296, {VK_RIGHT}, 329, 295},
        StepCase{"rule 5 then rule 38, from below", 328, 297, {VK_UP}, 329, 295},
        StepCase{"top edge holds at -9", 408, -9, {VK_UP}, 408, -9},
        StepCase{"west edge at Top 0", 121, 0, {VK_LEFT}, 121, 0},
        StepCase{"west edge at Top 408", 121, 408, {VK_LEFT}, 121, 408},
        StepCase{"east edge at Top 0", 631, 0, {VK_RIGHT}, 631, 0},
        StepCase{"bottom edge holds at 409", 560, 409, {VK_DOWN}, 560, 409},
        StepCase{"open corner at Top -5, west", 121, -5, {VK_LEFT, VK_LEFT}, 119, -5},
        StepCase{"open corner at Top -5, east", 631, -5, {VK_RIGHT, VK_RIGHT}, 633, -5},
        StepCase{"open corner at Top -1, west", 121, -1, {VK_LEFT, VK_LEFT}, 119, -1},
        StepCase{"open corner at Top 409, west", 121, 409, {VK_LEFT, VK_LEFT}, 119, 409},
        StepCase{"open corner at Top 409, east", 631, 409, {VK_RIGHT, VK_RIGHT}, 633, 409},
        StepCase{"right of 560 down through the bottom edge", 561, 409, {VK_DOWN}, 561, 410},
        StepCase{"off the floor only the lines act",
                 119,
                 -5,
                 {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN},
                 119,
                 0},
        StepCase{"top bar's right end", 394, 10, {VK_LEFT}, 394, 10},
        StepCase{"corner block's right side", 409, 50, {VK_LEFT}, 409, 50},
        StepCase{"centre block's top side stops at 414", 414, 119, {VK_DOWN}, 414, 119},
        StepCase{"centre block's top side ends at 414", 415, 119, {VK_DOWN}, 415, 120}));

TEST(Step, TopNeverAboveMinusNineOverTheFencedFloor) {
    Game game;
    for (int left = 120; left <= 632; ++left) {
        game.placePlayer(left, -9);
        game.press(VK_UP);
        ASSERT_EQ(game.form.player.Top, -9) << "Left " << left;
        ASSERT_EQ(game.form.player.Left, left);
    }
    // Beyond the fence the top edge does not hold.
    for (int left : {119, 633}) {
        game.placePlayer(left, -9);
        game.press(VK_UP);
        EXPECT_EQ(game.form.player.Top, -10) << "Left " << left;
    }
}

TEST(Step, OnlyTheArrowKeyCodesMove) {
    // The key code alone decides: modifier keys, the keypad and codes that merely share an
    // arrow's low byte do nothing, and a modifier does not change the arrow that follows it.
    const std::uint16_t others[] = {0,  8,  13, 16, 17,  18,  32,  33,  34,  35,  36,  41,
                                    45, 46, 65, 98, 100, 102, 104, 293, 294, 295, 296, 0xFFFF};
    Game game;
    game.placePlayer(300, 300);
    for (std::uint16_t key : others) {
        game.press(key);
        ASSERT_EQ(game.form.player.Left, 300) << "key " << key;
        ASSERT_EQ(game.form.player.Top, 300) << "key " << key;
    }
    game.press(16); // Shift
    game.press(VK_RIGHT);
    game.press(17); // Ctrl
    game.press(VK_UP);
    EXPECT_EQ(game.form.player.Left, 301);
    EXPECT_EQ(game.form.player.Top, 299);
}

TEST(Step, NothingMovesWhileThePlayerIsHidden) {
    Game game;
    game.arriveOutdoors();
    // On a wall line, next to the door zone and on a guard's line: neither a step, nor the wall
    // pass, nor the door nor the guards act.
    for (auto [left, top] : std::vector<std::pair<int, int>>{{480, 300}, {408, 11}, {416, 9}}) {
        game.form.player.Left = left;
        game.form.player.Top = top;
        game.form.player.Visible = false;
        for (std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
            game.press(key);
        EXPECT_EQ(game.form.player.Left, left);
        EXPECT_EQ(game.form.player.Top, top);
    }
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.MovinGuard2.Visible);
    EXPECT_TRUE(game.form.Backgroundout.Visible);
    EXPECT_TRUE(game.platform.transcript().empty());
}

TEST(WallPass, OnePassEndsOnAPositionNoRuleMatches) {
    // Every position reachable from the start point with the arrow keys, searched breadth
    // first on a window with no map shown (no guard, no door). The search is bounded because
    // off the fenced floor the figure can walk away for ever; positions outside the box are
    // still checked, only not walked on from.
    constexpr int minLeft = -40, maxLeft = 760, minTop = -60, maxTop = 520;
    constexpr int width = maxLeft - minLeft + 1;
    auto inBox = [](int left, int top) {
        return left >= minLeft && left <= maxLeft && top >= minTop && top <= maxTop;
    };
    auto index = [](int left, int top) {
        return static_cast<std::size_t>((top - minTop) * width + (left - minLeft));
    };
    std::vector<bool> seen(static_cast<std::size_t>(width * (maxTop - minTop + 1)), false);
    std::deque<std::pair<int, int>> queue{{startLeft, startTop}};
    seen[index(startLeft, startTop)] = true;

    Game game;
    std::size_t reached = 0;
    bool reachedDoorZone = false, leftTheFloor = false;
    while (!queue.empty()) {
        auto [left, top] = queue.front();
        queue.pop_front();
        ++reached;
        for (std::uint16_t key : {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN}) {
            game.placePlayer(left, top);
            game.press(key);
            int l = game.form.player.Left, t = game.form.player.Top;
            int l2 = l, t2 = t;
            applyWallRules(l2, t2);
            ASSERT_EQ(l2, l) << "a second pass moves " << l << "," << t;
            ASSERT_EQ(t2, t) << "a second pass moves " << l << "," << t;
            if (!inBox(l, t) || seen[index(l, t)]) continue;
            seen[index(l, t)] = true;
            queue.emplace_back(l, t);
            reachedDoorZone = reachedDoorZone || doorZone.contains(l, t);
            leftTheFloor = leftTheFloor || l < 120;
        }
    }
    EXPECT_TRUE(reachedDoorZone);
    EXPECT_TRUE(leftTheFloor);
    EXPECT_GT(reached, 100000u);
    EXPECT_TRUE(game.platform.transcript().empty());
}

} // namespace
} // namespace kelvarn
