// Walks across the maps with the arrow keys, from the start point to the entrance, along routes
// that no drawn guard watches, and variations of them that a guard sees.
#include "map_fixture.h"
#include "safe_routes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn {
namespace {

using testing::Game;

using Leg = RouteLeg;

// Both routes cross the patrol row right of the patrol picture left standing at 408, and end at
// Left 409, Top 10, inside the door zone, on their last press.
const Route outdoorRoute = safeRoute("outdoor");
const Route indoorRoute = safeRoute("indoor");

int pressesOf(const Route& route) {
    int n = 0;
    for (const Leg& leg : route)
        n += leg.presses;
    return n;
}

// Walks the route; gives the number of the press after which the figure was first spotted, or 0.
// Until the last press the figure must be shown and no door started.
int walk(Game& game, const Route& route) {
    int press = 0;
    const int boxesBefore = game.codeBoxes();
    for (const Leg& leg : route) {
        for (int i = 0; i < leg.presses; ++i) {
            ++press;
            if (!game.form.player.Visible || game.codeBoxes() > boxesBefore) {
                ADD_FAILURE() << "the walk was cut short before press " << press;
                return 0;
            }
            game.press(leg.key);
            if (game.spottedMessages() > 0) return press;
        }
    }
    return 0;
}

// The patrol as the routes were planned for: the picture running left standing at 408, not ticked.
void patrolStandingAt408(Game& game) {
    game.form.MovinGuard2.Left = 408;
    game.form.MovinGuard2.Visible = true;
}

TEST(Walk, UnseenAcrossTheOutdoorMapToDoorOne) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.arriveOutdoors();
    patrolStandingAt408(game);
    game.platform.answer("384");
    int doorAtLeft = 0, doorAtTop = 0;
    game.platform.onEvent = [&](const std::string&) {
        if (doorAtLeft == 0) {
            doorAtLeft = game.form.player.Left;
            doorAtTop = game.form.player.Top;
        }
    };
    EXPECT_EQ(walk(game, outdoorRoute), 0);
    EXPECT_EQ(game.spottedMessages(), 0);
    EXPECT_EQ(doorAtLeft, 409);
    EXPECT_EQ(doorAtTop, 10);
    EXPECT_EQ(game.codeBoxes(), 1);
    EXPECT_TRUE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
}

TEST(Walk, UnseenAcrossTheIndoorMapToDoorTwo) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.showIndoors();
    patrolStandingAt408(game);
    game.form.Timer2.Enabled = true;
    game.platform.answer("571");
    EXPECT_EQ(walk(game, indoorRoute), 0);
    EXPECT_EQ(game.spottedMessages(), 0);
    EXPECT_EQ(game.codeBoxes(), 1);
    EXPECT_EQ(game.form.player.Left, 409);
    EXPECT_EQ(game.form.player.Top, 10);
    EXPECT_TRUE(game.form.Hacking.Visible);
    EXPECT_TRUE(game.form.Password.Visible);
    EXPECT_EQ(game.form.labBegin.Caption, "Press Space");
    EXPECT_FALSE(game.form.player.Visible);
}

TEST(Walk, BothMapsInOneGoFromTheArrivalToTheHackingScreen) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    game.arriveOutdoors();
    game.platform.answer("384");
    game.platform.answer("571");
    EXPECT_EQ(walk(game, outdoorRoute), 0);
    ASSERT_TRUE(game.form.Backgroundin.Visible);
    EXPECT_EQ(walk(game, indoorRoute), 0);
    EXPECT_TRUE(game.form.Hacking.Visible);
    EXPECT_EQ(game.codeBoxes(), 2);
    EXPECT_EQ(game.platform.count("message"), 0);
}

// A route that a guard watches: where the figure is spotted, and that it is sent home.
struct SeenCase {
    const char* rule;
    bool indoors;
    int patrolLeft;
    Route route;
    int spottedAtPress;
    int seenLeft;
    int seenTop;
};

std::ostream& operator<<(std::ostream& out, const SeenCase& c) {
    return out << c.rule;
}

class WalkSeen : public ::testing::TestWithParam<SeenCase> {};

TEST_P(WalkSeen, TheGuardSendsTheFigureBackToTheStartPoint) {
    const SeenCase& c = GetParam();
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    if (c.indoors)
        game.showIndoors();
    else
        game.arriveOutdoors();
    game.form.MovinGuard2.Left = c.patrolLeft;
    game.form.MovinGuard2.Visible = true;
    game.platform.onEvent = [&](const std::string&) {
        EXPECT_EQ(game.form.player.Left, c.seenLeft);
        EXPECT_EQ(game.form.player.Top, c.seenTop);
    };
    EXPECT_EQ(walk(game, c.route), c.spottedAtPress);
    EXPECT_EQ(game.platform.transcript(),
              std::vector<std::string>{"message you have been spotted!"});
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    EXPECT_EQ(game.form.Backgroundin.Visible, c.indoors);
    EXPECT_EQ(game.form.Backgroundout.Visible, !c.indoors);
}

Route withLeg(Route route, std::size_t after, Leg leg) {
    route.insert(route.begin() + static_cast<std::ptrdiff_t>(after), leg);
    return route;
}

INSTANTIATE_TEST_SUITE_P(
    Variations, WalkSeen,
    ::testing::Values(
        // Along the bottom row onto outdoor guard 1's column.
        SeenCase{
            "outdoors, left along the bottom row", false, 408, {{VK_LEFT, 240}}, 240, 168, 408},
        // One step down after the fifth leg indoors, onto indoor guard 2's row.
        SeenCase{"indoors, one step down onto a row", true, 408,
                 withLeg(indoorRoute, 5, {VK_DOWN, 1}), 192 + 113 + 16 + 56 + 71 + 1, 303, 240},
        // The patrol standing one column further right sees the route enter the patrol row.
        SeenCase{"outdoors, the patrol a column further right", false, 409, outdoorRoute,
                 pressesOf(outdoorRoute) - 2, 409, 12},
        SeenCase{"indoors, the patrol a column further right", true, 409, indoorRoute,
                 pressesOf(indoorRoute) - 2, 409, 12}));

} // namespace
} // namespace kelvarn
