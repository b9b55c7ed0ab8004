// The timers' schedule and the pause rules on a virtual clock, with no window: a view's event
// loop is played by turning the session every millisecond.
#include "fake_platform.h"
#include "session/session.h"
#include "virtual_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn::test {
namespace {

enum class Do { Enable, Disable, PauseBegins, PauseEnds };

// The steps of a case must be in rising order of time, because turnUntil sets the clock to the
// step's time and would turn it back otherwise.
struct Step {
    double at;
    Do what;
};

struct Case {
    const char* rule;
    std::vector<Step> steps;
    double until;
    std::vector<double> ticks; // when the patrol's timer ticked
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.rule;
}

class TimerRules : public ::testing::TestWithParam<Case> {
protected:
    // Lets view.sync() reach the session, which then follows the timers of the form.
    TimerRules() { view.session = &session; }

    // The event loop turns every millisecond up to `to`, running each tick that is due; the
    // ticks of the patrol's timer (Timer2, every 100 ms) are noted with their time.
    void turnUntil(double to) {
        // Stops short of `to`, so a tick due at that very moment runs after the step placed there.
        // A pause that ends at 420 is thus over before the turn at 420 runs the late tick.
        while (view.clock < to) {
            // The tick is recognised by its effect, the guard's move, since nothing else here
            // reports it.
            const int before = form.MovinGuard2.Left;
            session.tickDue();
            if (form.MovinGuard2.Left != before) ticks.push_back(view.clock);
            view.clock += 1;
        }
        view.clock = to;
    }

    FakePlatform platform;
    TForm1 form{platform};
    VirtualView view;
    GameSession session{form, view};
    std::vector<double> ticks;
};

TEST_P(TimerRules, TicksComeWhenTheScheduleSays) {
    const Case& c = GetParam();
    form.MovinGuard2.Visible = true;
    form.MovinGuard2.Left = 600;
    // The times in the table are worked out for this interval, so another value would make them
    // meaningless.
    ASSERT_EQ(form.Timer2.Interval, 100);
    for (const Step& step : c.steps) {
        turnUntil(step.at);
        switch (step.what) {
        case Do::Enable:
            form.Timer2.Enabled = true;
            break;
        case Do::Disable:
            form.Timer2.Enabled = false;
            break;
        case Do::PauseBegins:
            session.pauseBegins();
            break;
        case Do::PauseEnds:
            session.pauseEnds();
            break;
        }
        // Makes the session take up the new Enabled value at the time of the step: enabled at 30,
        // the timer first ticks at 130.
        view.sync();
    }
    turnUntil(c.until);
    EXPECT_EQ(ticks, c.ticks);
}

// For the late tick: started at 0, the timer ticks at 100 and is due at 200, inside the pause from
// 150 to 420. It ticks once at 420, not once for each interval missed, and the next tick counts
// from there, 520. With nested pauses, the end at 150 closes just the inner one, so the tick waits
// until 300.
INSTANTIATE_TEST_SUITE_P(
    , TimerRules,
    ::testing::Values(
        Case{"AStartedTimerWaitsItsInterval", {{0, Do::Enable}}, 350, {100, 200, 300}},
        Case{"ATimerStartedLaterWaitsFromThen", {{30, Do::Enable}}, 250, {130, 230}},
        Case{"AStoppedTimerTicksNoMore", {{0, Do::Enable}, {150, Do::Disable}}, 400, {100}},
        Case{"AStartedAgainTimerWaitsItsIntervalAgain",
             {{0, Do::Enable}, {50, Do::Disable}, {80, Do::Enable}},
             300,
             {180, 280}},
        Case{"NoTickInAPauseAndOneLateTickAfterIt",
             {{0, Do::Enable}, {150, Do::PauseBegins}, {420, Do::PauseEnds}},
             600,
             {100, 420, 520}},
        Case{"APauseThatEndsBeforeTheTickChangesNothing",
             {{0, Do::Enable}, {20, Do::PauseBegins}, {60, Do::PauseEnds}},
             250,
             {100, 200}},
        Case{"ATimerStoppedInAPauseOwesNoTick",
             {{0, Do::Enable}, {50, Do::PauseBegins}, {200, Do::Disable}, {300, Do::PauseEnds}},
             500,
             {}},
        Case{"ATimerStartedInAPauseWaitsItsInterval",
             {{0, Do::Enable},
              {50, Do::PauseBegins},
              {60, Do::Disable},
              {70, Do::Enable},
              {130, Do::PauseEnds}},
             300,
             {170, 270}},
        Case{"TheLateTickWaitsForTheOutermostPause",
             {{0, Do::Enable},
              {50, Do::PauseBegins},
              {120, Do::PauseBegins},
              {150, Do::PauseEnds},
              {300, Do::PauseEnds}},
             450,
             {300, 400}}),
    [](const auto& p) { return std::string(p.param.rule); });

} // namespace
} // namespace kelvarn::test
