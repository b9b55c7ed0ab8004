// The guards: the sight lines of the drawn guards on each map, the patrol's lines along the top
// row, and what a guard that sees the figure does.
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using testing::Game;

enum class Shown { None, Outdoor, Indoor };

void showMap(Game& game, Shown map) {
    game.form.Backgroundout.Visible = map == Shown::Outdoor;
    game.form.Backgroundin.Visible = map == Shown::Indoor;
}

// The lines the drawn guards watch, as the maps were drawn.
struct GuardLine {
    Shown map;
    char axis; // 'L': Left equals value, Top in [from, to]; 'T': Top equals value, Left in it
    int value;
    int from;
    int to;
    const char* watcher;
};

constexpr auto guardLines = std::to_array<GuardLine>({
    {Shown::Outdoor, 'L', 168, 288, 408, "outdoor guard 1, column"},
    {Shown::Outdoor, 'L', 416, 8, 240, "outdoor guard 3, column"},
    {Shown::Outdoor, 'L', 272, 56, 160, "outdoor guard 2, column"},
    {Shown::Outdoor, 'T', 288, 112, 280, "outdoor guard 1, row"},
    {Shown::Outdoor, 'T', 160, 416, 512, "outdoor guard 3, row"},
    {Shown::Outdoor, 'T', 88, 256, 336, "outdoor guard 2, row"},
    {Shown::Indoor, 'L', 340, 232, 288, "indoor guard 3, column"},
    {Shown::Indoor, 'L', 272, 240, 288, "indoor guard 2, column"},
    {Shown::Indoor, 'L', 168, -8, 32, "indoor guard 1, column"},
    {Shown::Indoor, 'T', 288, 336, 640, "indoor guard 3, row"},
    {Shown::Indoor, 'T', 240, 232, 512, "indoor guard 2, row"},
    {Shown::Indoor, 'T', 32, 120, 224, "indoor guard 1, row"},
});

struct Point {
    int left;
    int top;
};

// A point on a line: `along` is the coordinate that runs along it, `across` the tested one.
Point at(const GuardLine& line, int across, int along) {
    return line.axis == 'L' ? Point{across, along} : Point{along, across};
}

// Runs the guards once on a position and tells whether the figure was spotted; a spotted figure
// must have had exactly one message and stand on the start point.
bool spottedAt(Game& game, Point p) {
    game.placePlayer(p.left, p.top);
    int before = game.spottedMessages();
    game.form.Guarded();
    int messages = game.spottedMessages() - before;
    EXPECT_LE(messages, 1);
    if (messages == 1) {
        EXPECT_EQ(game.form.player.Left, 408);
        EXPECT_EQ(game.form.player.Top, 408);
    } else {
        EXPECT_EQ(game.form.player.Left, p.left);
        EXPECT_EQ(game.form.player.Top, p.top);
    }
    EXPECT_TRUE(game.form.player.Visible);
    return messages == 1;
}

TEST(SightLines, EachDrawnGuardSeesItsLineToBothEndsAndNoFurther) {
    for (const GuardLine& line : guardLines) {
        SCOPED_TRACE(line.watcher);
        Game game;
        showMap(game, line.map);
        int mid = (line.from + line.to) / 2;
        struct Case {
            Point p;
            bool spotted;
            const char* where;
        };
        const Case cases[] = {
            {at(line, line.value, line.from), true, "first end"},
            {at(line, line.value, line.to), true, "last end"},
            {at(line, line.value, mid), true, "middle"},
            {at(line, line.value, line.from - 1), false, "before the first end"},
            {at(line, line.value, line.to + 1), false, "after the last end"},
            {at(line, line.value - 1, mid), false, "one pixel short of the line"},
            {at(line, line.value + 1, mid), false, "one pixel past the line"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(spottedAt(game, c.p), c.spotted)
                << c.where << " at " << c.p.left << "," << c.p.top;
    }
}

TEST(SightLines, DrawnGuardsWatchOnlyOnTheirOwnMap) {
    for (const GuardLine& line : guardLines) {
        SCOPED_TRACE(line.watcher);
        Point p = at(line, line.value, (line.from + line.to) / 2);
        Shown other = line.map == Shown::Outdoor ? Shown::Indoor : Shown::Outdoor;
        for (Shown map : {other, Shown::None}) {
            Game game;
            showMap(game, map);
            EXPECT_FALSE(spottedAt(game, p)) << p.left << "," << p.top;
        }
    }
    // Indoors, on the column of outdoor guard 2.
    Game game;
    showMap(game, Shown::Indoor);
    EXPECT_FALSE(spottedAt(game, {272, 100}));
}

// The patrol's lines: which picture walks where, and the figure's position.
struct PatrolCase {
    const char* rule;
    bool runningRight; // MovinGuard1 shown, else MovinGuard2
    bool shown;
    int guardLeft;
    Point player;
    bool spotted;
};

std::ostream& operator<<(std::ostream& out, const PatrolCase& c) {
    return out << c.rule;
}

class PatrolSight : public ::testing::TestWithParam<PatrolCase> {};

TEST_P(PatrolSight, SeesThePatrolRowAheadOfItOnEitherMap) {
    const PatrolCase& c = GetParam();
    for (Shown map : {Shown::None, Shown::Outdoor, Shown::Indoor}) {
        Game game;
        showMap(game, map);
        TImage& guard = c.runningRight ? game.form.MovinGuard1 : game.form.MovinGuard2;
        guard.Left = c.guardLeft;
        guard.Visible = c.shown;
        EXPECT_EQ(spottedAt(game, c.player), c.spotted) << "map " << static_cast<int>(map);
        EXPECT_EQ(guard.Visible, c.shown);
        EXPECT_EQ(guard.Left, c.guardLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PatrolRow, PatrolSight,
    ::testing::Values(
        PatrolCase{"running left sees its own column", false, true, 300, {300, 12}, true},
        PatrolCase{"running left does not see behind it", false, true, 300, {301, 12}, false},
        PatrolCase{"running left sees far ahead", false, true, 300, {121, 0}, true},
        PatrolCase{"running left sees the top of the row", false, true, 300, {300, -8}, true},
        PatrolCase{"running left, above the row", false, true, 300, {300, -9}, false},
        PatrolCase{"running left, below the row", false, true, 300, {300, 13}, false},
        PatrolCase{"running left, below the row far ahead", false, true, 300, {121, 13}, false},
        PatrolCase{"running right sees its own column", true, true, 300, {300, 0}, true},
        PatrolCase{"running right does not see behind it", true, true, 300, {299, 0}, false},
        PatrolCase{"running right sees far ahead", true, true, 300, {632, 0}, true},
        PatrolCase{"running right sees the top of the row", true, true, 300, {300, -8}, true},
        PatrolCase{"running right sees the bottom of the row", true, true, 300, {300, 12}, true},
        PatrolCase{"running right, above the row", true, true, 300, {300, -9}, false},
        PatrolCase{"running right, below the row", true, true, 300, {300, 13}, false},
        PatrolCase{"hidden picture running left sees nothing", false, false, 300, {300, 0}, false},
        PatrolCase{
            "hidden picture running right sees nothing", true, false, 300, {300, 0}, false}));

TEST(Spotted, MessageFirstThenBackToTheStartPoint) {
    Game game;
    game.arriveOutdoors();
    game.placePlayer(167, 300);
    int messages = 0;
    game.platform.onEvent = [&](const std::string& event) {
        ASSERT_EQ(event, "message you have been spotted!");
        ++messages;
        // The figure is sent back only after the message is closed.
        EXPECT_EQ(game.form.player.Left, 168);
        EXPECT_EQ(game.form.player.Top, 300);
    };
    game.press(VK_RIGHT); // onto the column of outdoor guard 1
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    // Nothing else is lost: the map and the patrol are as they were.
    EXPECT_TRUE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_TRUE(game.form.MovinGuard2.Visible);
    EXPECT_EQ(game.form.MovinGuard2.Left, 408);
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_EQ(game.platform.transcript(),
              std::vector<std::string>{"message you have been spotted!"});
}

TEST(Spotted, OneStepBringsAtMostOneMessage) {
    // Indoors the patrol running left at 408 and indoor guard 1's column both see 168,0; the
    // first sends the figure home, and the second then sees nothing.
    Game game;
    game.showIndoors();
    game.form.MovinGuard2.Left = 408;
    game.form.MovinGuard2.Visible = true;
    game.placePlayer(167, 0);
    game.press(VK_RIGHT);
    EXPECT_EQ(game.spottedMessages(), 1);
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);

    // Where two drawn guards' lines cross.
    Game crossing;
    showMap(crossing, Shown::Outdoor);
    EXPECT_TRUE(spottedAt(crossing, {416, 160}));
    EXPECT_EQ(crossing.spottedMessages(), 1);
}

TEST(Spotted, NoLineSeesTheStartPoint) {
    Game game;
    game.form.Backgroundout.Visible = true;
    game.form.Backgroundin.Visible = true;
    game.form.MovinGuard1.Left = 120;
    game.form.MovinGuard1.Visible = true;
    game.form.MovinGuard2.Left = 640;
    game.form.MovinGuard2.Visible = true;
    EXPECT_FALSE(spottedAt(game, {408, 408}));
}

TEST(Spotted, TheWallPassTakesAStepBackBeforeTheGuardsLook) {
    // Outdoor guard 3 watches Left 416, but at Top 150 the centre block pushes the figure back
    // to 417 first.
    Game game;
    game.arriveOutdoors();
    game.placePlayer(417, 150);
    game.press(VK_LEFT);
    EXPECT_EQ(game.form.player.Left, 417);
    EXPECT_EQ(game.form.player.Top, 150);
    EXPECT_EQ(game.spottedMessages(), 0);
}

} // namespace
} // namespace kelvarn
