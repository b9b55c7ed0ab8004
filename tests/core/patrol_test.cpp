// The patrolling guard: two pictures that walk the top row two pixels a tick and hand the patrol
// to each other in the tick that reaches a turning point.
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvarn {
namespace {

using testing::Game;

// Everything the patrol ticks read and write.
struct PatrolState {
    int g1Left;
    bool g1Shown;
    int g2Left;
    bool g2Shown;
    bool timer2;
    bool timer3;
    bool operator==(const PatrolState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PatrolState& s) {
    return out << "MovinGuard1 " << s.g1Left << (s.g1Shown ? " shown" : " hidden")
               << ", MovinGuard2 " << s.g2Left << (s.g2Shown ? " shown" : " hidden") << ", Timer2 "
               << (s.timer2 ? "on" : "off") << ", Timer3 " << (s.timer3 ? "on" : "off");
}

PatrolState patrolOf(const TForm1& f) {
    return {f.MovinGuard1.Left,    f.MovinGuard1.Visible, f.MovinGuard2.Left,
            f.MovinGuard2.Visible, f.Timer2.Enabled,      f.Timer3.Enabled};
}

void setPatrol(TForm1& f, const PatrolState& s) {
    f.MovinGuard1.Left = s.g1Left;
    f.MovinGuard1.Visible = s.g1Shown;
    f.MovinGuard2.Left = s.g2Left;
    f.MovinGuard2.Visible = s.g2Shown;
    f.Timer2.Enabled = s.timer2;
    f.Timer3.Enabled = s.timer3;
}

TEST(Patrol, FirstRunLeftTakes144TicksAndTurnsInTheLastOne) {
    Game game;
    game.arriveOutdoors();
    int ticks = 0;
    while (game.form.Timer2.Enabled && ticks < 1000) {
        game.form.Timer2Timer();
        ++ticks;
        if (game.form.Timer2.Enabled) {
            // Walking: MovinGuard2 shown, never at the turning point.
            ASSERT_EQ(patrolOf(game.form),
                      (PatrolState{408, false, 408 - 2 * ticks, true, true, false}))
                << "tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, 144);
    EXPECT_EQ(patrolOf(game.form), (PatrolState{120, true, 120, false, false, true}));
}

TEST(Patrol, EveryLaterRunTakes260TicksEachWay) {
    Game game;
    setPatrol(game.form, {120, true, 120, false, false, true}); // just turned at 120
    int ticks = 0;
    while (game.form.Timer3.Enabled && ticks < 1000) {
        game.form.Timer3Timer();
        ++ticks;
        if (game.form.Timer3.Enabled) {
            ASSERT_EQ(patrolOf(game.form),
                      (PatrolState{120 + 2 * ticks, true, 120, false, false, true}))
                << "tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, 260);
    EXPECT_EQ(patrolOf(game.form), (PatrolState{640, false, 640, true, true, false}));

    ticks = 0;
    while (game.form.Timer2.Enabled && ticks < 1000) {
        game.form.Timer2Timer();
        ++ticks;
        if (game.form.Timer2.Enabled) {
            ASSERT_EQ(patrolOf(game.form),
                      (PatrolState{640, false, 640 - 2 * ticks, true, true, false}))
                << "tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, 260);
    EXPECT_EQ(patrolOf(game.form), (PatrolState{120, true, 120, false, false, true}));
}

// One tick of one patrol timer on a given state.
struct TickCase {
    const char* rule;
    int timer; // 2 or 3
    PatrolState before;
    PatrolState after;
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) {
    return out << c.rule;
}

class PatrolTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(PatrolTick, MovesAndHandsOverAsTheFlagsSay) {
    const TickCase& c = GetParam();
    Game game;
    setPatrol(game.form, c.before);
    if (c.timer == 2)
        game.form.Timer2Timer();
    else
        game.form.Timer3Timer();
    EXPECT_EQ(patrolOf(game.form), c.after);
    EXPECT_TRUE(game.platform.transcript().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, PatrolTick,
    ::testing::Values(TickCase{"running left, two pixels",
                               2,
                               {408, false, 300, true, true, false},
                               {408, false, 298, true, true, false}},
                      TickCase{"running left, the tick that reaches 120 turns",
                               2,
                               {408, false, 122, true, true, false},
                               {120, true, 120, false, false, true}},
                      TickCase{"running left from an odd column passes 120 and turns",
                               2,
                               {408, false, 121, true, true, false},
                               {119, true, 119, false, false, true}},
                      TickCase{"hidden at 120 still turns",
                               2,
                               {300, false, 120, false, true, true},
                               {120, true, 120, false, false, true}},
                      TickCase{"hidden left of 120 still turns",
                               2,
                               {300, false, 100, false, true, false},
                               {100, true, 100, false, false, true}},
                      TickCase{"hidden above 120 stays put",
                               2,
                               {408, false, 300, false, true, true},
                               {408, false, 300, false, true, true}},
                      TickCase{"running right, two pixels",
                               3,
                               {300, true, 120, false, false, true},
                               {302, true, 120, false, false, true}},
                      TickCase{"running right, the tick that reaches 640 turns",
                               3,
                               {638, true, 120, false, false, true},
                               {640, false, 640, true, true, false}},
                      TickCase{"running right from an odd column passes 640 and turns",
                               3,
                               {639, true, 120, false, false, true},
                               {641, false, 641, true, true, false}},
                      TickCase{"hidden at 640 still turns",
                               3,
                               {640, false, 300, false, true, true},
                               {640, false, 640, true, true, false}},
                      TickCase{"hidden right of 640 still turns",
                               3,
                               {650, false, 300, false, false, true},
                               {650, false, 650, true, true, false}},
                      TickCase{"hidden below 640 stays put",
                               3,
                               {408, false, 300, false, true, true},
                               {408, false, 300, false, true, true}}));

// Where the patrol was when the player entered door 1, and what the first ticks after the door
// opens do with it.
struct ResumeCase {
    const char* rule;
    int rounds;            // patrol rounds from the arrival to the step into the door zone
    PatrolState entered;   // the patrol as the player steps into the zone
    int decidingTimer;     // the timer whose tick takes the patrol up again; 0: none does
    PatrolState afterTurn; // the patrol after that tick
};

std::ostream& operator<<(std::ostream& out, const ResumeCase& c) {
    return out << c.rule;
}

class PatrolResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(PatrolResume, FirstTicksAfterDoorOneDecideByWhereThePicturesWereLeft) {
    const ResumeCase& c = GetParam();
    for (int otherFirst : {0, 1}) {
        SCOPED_TRACE(otherFirst ? "other timer ticks first" : "deciding timer ticks first");
        StoryDir dir;
        testing::writeCodefields(dir);
        Game game;
        game.arriveOutdoors();
        game.tickPatrol(c.rounds);
        ASSERT_EQ(patrolOf(game.form), c.entered);

        // While the door sequence holds the patrol, ticks that still arrive change nothing.
        PatrolState held{c.entered.g1Left, false, c.entered.g2Left, false, false, c.entered.timer3};
        game.platform.onEvent = [&](const std::string& event) {
            if (event.rfind("input ", 0) != 0) return;
            EXPECT_EQ(patrolOf(game.form), held);
            game.tickPatrol(5);
            EXPECT_EQ(patrolOf(game.form), held);
        };
        game.platform.answer("384");
        game.placePlayer(408, 11);
        game.press(VK_UP);
        game.platform.onEvent = nullptr;
        ASSERT_TRUE(game.form.Backgroundin.Visible) << "door 1 did not open";
        EXPECT_EQ(game.spottedMessages(), 0);

        // Resuming: both timers on, no picture shown, each where it was left.
        PatrolState resuming{c.entered.g1Left, false, c.entered.g2Left, false, true, true};
        ASSERT_EQ(patrolOf(game.form), resuming);

        if (c.decidingTimer == 0) {
            // Still on the first run: neither tick does anything, for as long as they tick.
            game.tickPatrol(1000);
            EXPECT_EQ(patrolOf(game.form), resuming);
            continue;
        }
        auto tick = [&](int timer) {
            if (timer == 2)
                game.form.Timer2Timer();
            else
                game.form.Timer3Timer();
        };
        int other = c.decidingTimer == 2 ? 3 : 2;
        if (otherFirst) {
            tick(other);
            EXPECT_EQ(patrolOf(game.form), resuming) << "the other timer's tick did something";
        }
        tick(c.decidingTimer);
        EXPECT_EQ(patrolOf(game.form), c.afterTurn);
        // The patrol walks on from the turning point.
        game.tickPatrol(10);
        PatrolState walked = c.afterTurn;
        if (walked.g1Shown)
            walked.g1Left += 20;
        else
            walked.g2Left -= 20;
        EXPECT_EQ(patrolOf(game.form), walked);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DoorOne, PatrolResume,
    ::testing::Values(
        // 144 rounds to the turn at 120, in whose round MovinGuard1 takes its first step.
        ResumeCase{"entered while running right",
                   150,
                   {134, true, 120, false, false, true},
                   2,
                   {120, true, 120, false, false, true}},
        // ... then 259 rounds to 640, turning in round 403; MovinGuard2 walks from round 404.
        ResumeCase{"entered while running left after a turn",
                   420,
                   {640, false, 606, true, true, false},
                   3,
                   {640, false, 640, true, true, false}},
        ResumeCase{
            "entered on the first run left", 10, {408, false, 388, true, true, false}, 0, {}}));

} // namespace
} // namespace kelvarn
