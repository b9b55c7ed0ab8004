// Dispatch: the error display, the timer held while its tick's display is open, and the close
// asked for while a handler runs.
#include "core/form/errors.h"
#include "fake_platform.h"
#include "session/session.h"
#include "story_dir.h"
#include "view/layout.h"
#include "virtual_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvarn::test {
namespace {

class Dispatch : public ::testing::Test {
protected:
    Dispatch() { view.session = &session; }

    StoryDir story;
    FakePlatform platform;
    TForm1 form{platform};
    VirtualView view;
    GameSession session{form, view};
};

TEST_F(Dispatch, TheGamesErrorShowsOneDisplayAndKeepsWhatTheHandlerChanged) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string shown;
    } cases[] = {
        {"a missing file", [] { throw InOutError(IoCondition::FileNotFound); }, "File not found."},
        {"no number", [] { throw ConvertError("x1"); }, "'x1' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        view.errors.clear();
        form.Label1.Visible = true;
        const bool ran = session.dispatch([&] {
            form.Label1.Visible = false;
            c.fail();
            form.Label1.Visible = true;
        });
        EXPECT_FALSE(ran) << c.what;
        EXPECT_EQ(view.errors, std::vector<std::string>{c.shown}) << c.what;
        EXPECT_FALSE(form.Label1.Visible) << c.what << ": the handler ended at the error";
        EXPECT_EQ(session.running(), 0) << c.what;
    }
}

// The player's clicks and typing, as both views hand them over: written down for a recording
// in the order they come, the click before what its handler does.
TEST_F(Dispatch, AClickAndTypingGoIntoTheGameAndAreWrittenDown) {
    form.btntake.Visible = true;
    EXPECT_TRUE(session.click(*layout::find("btntake")));
    EXPECT_FALSE(form.btntake.Visible) << "the button's handler ran";
    session.changes();
    session.setText(*layout::find("Password"), "k3y\\x");
    EXPECT_EQ(form.Password.Text, "k3y\\x");
    EXPECT_TRUE(session.changes().empty()) << "the box shows the typing already";
    EXPECT_EQ(view.recorded, (std::vector<std::string>{"click btntake", "set Password k3y\\x"}));
    // After a close request a click is still written down, but its handler no longer runs.
    form.btnshow.Visible = true;
    session.requestClose();
    EXPECT_FALSE(session.click(*layout::find("btnshow")));
    EXPECT_TRUE(form.btnshow.Visible);
    EXPECT_EQ(view.recorded.back(), "click btnshow");
}

TEST_F(Dispatch, AHandlerThatSucceedsShowsTheScreenAndNoDisplay) {
    const int before = view.syncs;
    EXPECT_TRUE(session.dispatch([&] { form.Label1.Caption = "x"; }));
    EXPECT_TRUE(view.errors.empty());
    EXPECT_GT(view.syncs, before);
}

// explanation.txt is missing: every tick of the helicopter approach fails. While its display is
// open the event loop turns on and the clock goes by, and the timer does not tick again.
TEST_F(Dispatch, AFailingTickIsHeldWhileItsDisplayIsOpen) {
    form.Timer1.Enabled = true;
    view.sync();
    GameTimer& timer1 = *session.timer("Timer1");
    std::vector<int> runningInDisplay;
    view.onError = [&](const std::string&) {
        runningInDisplay.push_back(session.running());
        EXPECT_LT(session.untilTick(timer1), 0) << "held while its display is open";
        for (int i = 0; i < 50; ++i) {
            view.clock += 1;
            session.tickDue();
        }
    };
    view.clock = 1;
    session.tickDue();
    EXPECT_EQ(view.errors, std::vector<std::string>{"File not found."});
    EXPECT_EQ(runningInDisplay, std::vector<int>{1});
    // The display closed long after the tick's interval: the next tick is due at once, and the
    // timer stays enabled.
    EXPECT_TRUE(form.Timer1.Enabled);
    EXPECT_EQ(session.untilTick(timer1), 0);
    session.tickDue();
    EXPECT_EQ(view.errors.size(), 2u);
}

TEST_F(Dispatch, ACloseAskedForInAHandlerTakesEffectWhenItReturns) {
    int ran = 0;
    session.dispatch([&] {
        ++ran;
        EXPECT_FALSE(session.requestClose()) << "a handler runs";
        EXPECT_EQ(view.closes, 0);
        // A nested handler (a tick in a box) returns, and the outer one still runs.
        session.dispatch([&] { ++ran; });
        EXPECT_EQ(view.closes, 0);
    });
    EXPECT_EQ(ran, 1) << "no handler runs after the close request";
    EXPECT_EQ(view.closes, 1);
    EXPECT_FALSE(session.dispatch([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST_F(Dispatch, AnErrorAfterTheCloseRequestShowsNoDisplay) {
    session.dispatch([&] {
        session.requestClose();
        throw InOutError(IoCondition::FileNotFound);
    });
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.closes, 1);
}

TEST_F(Dispatch, ACloseWithNoHandlerRunningIsTheViewsAtOnce) {
    EXPECT_TRUE(session.requestClose());
    EXPECT_TRUE(session.closeRequested());
    EXPECT_EQ(view.closes, 0) << "the view closes its window itself";
}

TEST_F(Dispatch, HandlersRunningCountsTheOneInsideAnothersBox) {
    int inner = -1;
    session.dispatch([&] { session.dispatch([&] { inner = session.running(); }); });
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(session.running(), 0);
}

} // namespace
} // namespace kelvarn::test
