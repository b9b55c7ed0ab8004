// The door zone at the entrance of both maps: where it begins and ends, what it holds and
// hides, and what the two doors show when they open or stay shut.
#include "core/form/dispatch.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn {
namespace {

using testing::Game;

const std::string codeBox = "input Codefield|Enter the right code| -> ";

// A step on the outdoor map from one position onto another, and whether it starts door 1.
struct EdgeCase {
    // The text identifies the case in a failure. left and top are the position before the key,
    // atLeft and atTop the position directly after the single step, before a door moves the figure
    // anywhere.
    const char* rule;
    int left;
    int top;
    std::uint16_t key;
    int atLeft;
    int atTop;
    bool startsDoor;
};

// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// raw bytes instead of its rule.
std::ostream& operator<<(std::ostream& out, const EdgeCase& c) {
    return out << c.rule;
}

class DoorZoneEdge : public ::testing::TestWithParam<EdgeCase> {};

// The position after the step decides, not the one before it. Both outcomes are checked in full: a
// started door ends on the indoor map, and a step outside the zone leaves the figure where it
// landed, without a single platform event.
TEST_P(DoorZoneEdge, AStepOntoThePositionStartsDoorOneOrNot) {
    const EdgeCase& c = GetParam();
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.arriveOutdoors();
    game.form.MovinGuard2.Visible = false; // no patrol in sight, so only the zone acts
    game.placePlayer(c.left, c.top);
    // Queued for every case, including those that start no door; there the answer is never asked
    // for.
    game.platform.answer("384");
    bool inZoneWhenItStarted = false;
    // The position has to be caught while the door runs, because a successful door sends the
    // figure to 408, 408 before press returns. Each event overwrites the flag, so what remains is
    // the state at the last one.
    game.platform.onEvent = [&](const std::string&) {
        inZoneWhenItStarted = game.form.player.Left == c.atLeft && game.form.player.Top == c.atTop;
    };
    game.press(c.key);
    if (c.startsDoor) {
        EXPECT_EQ(game.codeBoxes(), 1);
        EXPECT_TRUE(inZoneWhenItStarted) << "the step did not end on the expected position";
        EXPECT_TRUE(game.form.Backgroundin.Visible);
        EXPECT_FALSE(game.form.Backgroundout.Visible);
        EXPECT_EQ(game.form.player.Left, 408);
        EXPECT_EQ(game.form.player.Top, 408);
    } else {
        // An empty transcript rules out a pause, an input box and a message alike, so no part of a
        // door sequence ran.
        EXPECT_TRUE(game.platform.transcript().empty());
        EXPECT_EQ(game.form.player.Left, c.atLeft);
        EXPECT_EQ(game.form.player.Top, c.atTop);
        EXPECT_TRUE(game.form.player.Visible);
        EXPECT_TRUE(game.form.Backgroundout.Visible);
        EXPECT_TRUE(game.form.Timer2.Enabled) << "the patrol was held outside the zone";
    }
}

// The cases enclose the zone as Left 376 to 440 and Top -8 to 10, all four bounds included. From
// 375 a step right lands on 376 and starts the door; from 374 it lands on 375 and does not. The
// last two cases land one column outside, at 375 and 441, in rows that belong to the zone.
INSTANTIATE_TEST_SUITE_P(
    Edges, DoorZoneEdge,
    ::testing::Values(EdgeCase{"left edge, bottom row", 375, 10, VK_RIGHT, 376, 10, true},
                      EdgeCase{"right edge, top row", 441, -8, VK_LEFT, 440, -8, true},
                      EdgeCase{"left edge, top row, from above", 376, -9, VK_DOWN, 376, -8, true},
                      EdgeCase{"right edge, bottom row, from below", 440, 11, VK_UP, 440, 10, true},
                      EdgeCase{"top row, down from -9", 408, -9, VK_DOWN, 408, -8, true},
                      EdgeCase{"bottom row, up from 11", 408, 11, VK_UP, 408, 10, true},
                      EdgeCase{"one column left of the zone", 374, 10, VK_RIGHT, 375, 10, false},
                      EdgeCase{"one column right of the zone", 442, -8, VK_LEFT, 441, -8, false},
                      EdgeCase{"one row below the zone", 408, 12, VK_UP, 408, 11, false},
                      EdgeCase{"one row below, at the right edge", 440, 12, VK_UP, 440, 11, false},
                      EdgeCase{"one row above the zone", 407, -9, VK_RIGHT, 408, -9, false},
                      EdgeCase{"out of the zone at the left", 376, -8, VK_LEFT, 375, -8, false},
                      EdgeCase{"out of the zone at the right", 441, 11, VK_UP, 441, 10, false}));

TEST(DoorZone, ThePatrolDoesNotSeeTheStepThatEntersTheZone) {
    // The patrol running left at 640 sees the whole row; the step into the zone hides it first.
    StoryDir dir;
    // The first case gets through door 1, which reads its codefield file, so the files must exist
    // before the key is pressed.
    testing::writeCodefields(dir);
    struct {
        int top;
        int spotted;
    } const cases[] = {{11, 0}, {12, 1}};
    // From Top 11 the step ends on 10, inside the zone, and nobody sees the figure. From 12 it
    // ends on 11, one row short, and the same patrol reports it once. A fresh game for each case
    // keeps the counts apart.
    for (const auto& c : cases) {
        Game game;
        game.arriveOutdoors();
        game.form.MovinGuard2.Left = 640;
        game.placePlayer(408, c.top);
        game.platform.answer("384");
        game.press(VK_UP);
        EXPECT_EQ(game.spottedMessages(), c.spotted) << "from Top " << c.top;
    }
}

TEST(DoorZone, DoorOneOpensOntoTheIndoorMap) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.arriveOutdoors();
    game.tickPatrol(10);
    game.placePlayer(408, 11);
    game.platform.answer("384");
    // Lets the callback examine the first event and skip the others. The input box comes later in
    // the same sequence and would fail the comparison with the pause.
    bool looked = false;
    game.platform.onEvent = [&](const std::string& event) {
        if (looked) return;
        looked = true;
        // While door 1 runs: patrol held, map and figure hidden, the codefield shown.
        EXPECT_EQ(event, "sleep 150");
        EXPECT_FALSE(game.form.Timer2.Enabled);
        EXPECT_FALSE(game.form.MovinGuard1.Visible);
        EXPECT_FALSE(game.form.MovinGuard2.Visible);
        EXPECT_FALSE(game.form.Backgroundout.Visible);
        EXPECT_FALSE(game.form.Backgroundin.Visible);
        EXPECT_FALSE(game.form.player.Visible);
        EXPECT_TRUE(game.form.Memcode.Visible);
    };
    game.press(VK_UP);
    // Without this check a door that never started would skip every expectation inside the
    // callback unnoticed.
    EXPECT_TRUE(looked);
    EXPECT_TRUE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    // Door 1 puts the figure at the start of the indoor map. Top 408 lies far below the zone's
    // last row, 10, so the new position cannot start door 2 by itself.
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled);
    EXPECT_FALSE(game.form.MovinGuard1.Visible);
    EXPECT_FALSE(game.form.MovinGuard2.Visible);
    EXPECT_FALSE(game.form.Memcode.Visible);
    // Door 2 did not start in the same step.
    EXPECT_EQ(game.codeBoxes(), 1);
    // Door 2 pauses for 250 and door 1 for 150, so the length of a pause tells which sequence ran.
    EXPECT_EQ(game.platform.count("sleep 250"), 0);
    EXPECT_FALSE(game.form.Hacking.Visible);
    EXPECT_FALSE(game.form.Chart1.Visible);
    EXPECT_EQ(game.platform.count("message"), 0);
}

TEST(DoorZone, AShutDoorOneLeavesThePlayerOutside) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.arriveOutdoors();
    game.placePlayer(408, 11);
    game.press(VK_UP); // three cancelled entries
    EXPECT_TRUE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled);
    EXPECT_EQ(game.platform.count("message  times the wrong code! Try again!"), 1);
    // The shut door resets the position before the guards can matter: returning home this way must
    // not count as being spotted.
    EXPECT_EQ(game.spottedMessages(), 0);
    EXPECT_EQ(game.platform.count("sleep 250"), 0);
    // The arrow keys walk again.
    game.press(VK_UP);
    // One step up from 408. It shows that the figure is visible again, since the arrow keys do
    // nothing while it is hidden.
    EXPECT_EQ(game.form.player.Top, 407);
}

// The zone has the same place on both maps, and the visible map selects the door. The step from
// Top 11 to 10 must therefore hold the patrol and run door 2, without door 1's pauses.
TEST(DoorZone, OnTheIndoorMapTheZoneStillHoldsThePatrolBeforeDoorTwo) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.showIndoors();
    // Running left, with Timer3 left on.
    game.form.MovinGuard2.Left = 500;
    // The patrol is made visible and its timer switched on, so that the callback can see the zone
    // hide the one and stop the other.
    game.form.MovinGuard2.Visible = true;
    game.form.Timer2.Enabled = true;
    game.form.Timer3.Enabled = true;
    game.placePlayer(400, 11);
    game.platform.answer("571");
    bool looked = false;
    game.platform.onEvent = [&](const std::string& event) {
        if (looked) return;
        looked = true;
        EXPECT_EQ(event, "sleep 250");
        EXPECT_FALSE(game.form.Timer2.Enabled);
        EXPECT_TRUE(game.form.Timer3.Enabled) << "neither branch stops Timer3";
        EXPECT_FALSE(game.form.MovinGuard1.Visible);
        EXPECT_FALSE(game.form.MovinGuard2.Visible);
        EXPECT_FALSE(game.form.Backgroundin.Visible);
        EXPECT_FALSE(game.form.player.Visible);
    };
    game.press(VK_UP);
    EXPECT_TRUE(looked);
    EXPECT_EQ(game.platform.count("sleep 150"), 0) << "door 1 ran on the indoor map";
}

TEST(DoorZone, DoorTwoOpensOntoTheHackingScreen) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.showIndoors();
    game.placePlayer(408, 11);
    game.platform.answer("571");
    game.press(VK_UP);
    EXPECT_TRUE(game.form.Hacking.Visible);
    EXPECT_TRUE(game.form.Password.Visible);
    EXPECT_TRUE(game.form.labBegin.Visible);
    EXPECT_EQ(game.form.labBegin.Caption, "Press Space");
    EXPECT_FALSE(game.form.Memcode.Visible);
    EXPECT_FALSE(game.form.Chart1.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_EQ(game.platform.count("message"), 0);

    // From now on the arrow keys do nothing.
    auto before = game.platform.transcript().size();
    for (std::uint16_t key : {VK_DOWN, VK_DOWN, VK_LEFT, VK_RIGHT, VK_UP})
        game.press(key, 3);
    EXPECT_EQ(game.form.player.Left, 408);
    // The figure still has the position of the step that opened the door, Top 11 less one. Unlike
    // door 1, door 2 does not move it on success but leaves it hidden there.
    EXPECT_EQ(game.form.player.Top, 10);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_TRUE(game.form.Hacking.Visible);
    EXPECT_EQ(game.platform.transcript().size(), before);
}

TEST(DoorZone, AShutDoorTwoLeavesThePlayerIndoors) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.showIndoors();
    game.placePlayer(408, 11);
    game.press(VK_UP); // three cancelled entries
    EXPECT_TRUE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.Hacking.Visible);
    // Passes when the label is hidden or carries another caption. Both together would mean that
    // the hacking screen's prompt is showing.
    EXPECT_FALSE(game.form.labBegin.Visible && game.form.labBegin.Caption == "Press Space");
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    // The step into the zone held the patrol, and the shut door has to release it, or the map
    // would stay without moving guards.
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled);
    EXPECT_EQ(game.platform.count("message  times the wrong code! Try again!"), 1);
}

TEST(DoorZone, AnErrorInADoorEndsTheStep) {
    // The error leaves the key handler at once: the guards do not look, so the figure is not
    // sent home even though it stands on outdoor guard 3's column.
    StoryDir dir; // no codefield files
    Game game;
    game.arriveOutdoors();
    game.placePlayer(416, 11);
    // runHandler catches the error and returns its text, so the test can go on to inspect the
    // state the broken step left behind.
    auto error = runHandler([&] { game.press(VK_UP); });
    EXPECT_EQ(error, "File not found.");
    EXPECT_EQ(game.form.player.Left, 416);
    // The step itself was completed before the door failed, so Top is 10 and not 11. The figure is
    // already hidden, as the zone does that before it runs the door.
    EXPECT_EQ(game.form.player.Top, 10);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_EQ(game.spottedMessages(), 0);
    EXPECT_TRUE(game.platform.transcript().empty());
}

} // namespace
} // namespace kelvarn
