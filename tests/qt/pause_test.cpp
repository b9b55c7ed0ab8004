// The pause of the game's own platform: the window stays alive (it repaints and takes a close),
// the player's input made meanwhile reaches the game after the running handler, in its order,
// and the game's timers hold their ticks for the pause's end. These pauses take real time, a few
// milliseconds each.
#include "view_fixture.h"

#include "qt/qt_platform.h"

#include <QCloseEvent>
#include <QElapsedTimer>

namespace kelvarn::test {
namespace {

class PauseTest : public ::testing::Test {
protected:
    StoryDir story;
    QtPlatform platform{applicationTitle("/usr/games/P_Kelvarn")};
    TForm1 form{platform};
    FormView view{form, applicationTitle("/usr/games/P_Kelvarn")};

    void SetUp() override {
        platform.attach(&view);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    void TearDown() override { platform.attach(nullptr); }

    // Runs `action` once the event loop turns `ms` milliseconds from now: inside a pause begun
    // before then.
    static void during(int ms, std::function<void()> action) {
        QTimer::singleShot(ms, Qt::PreciseTimer, qApp, std::move(action));
    }

    QPoint centre(const char* control) const { return view.control(control)->geometry().center(); }
    QPlainTextEdit* memo(const char* name) const {
        return qobject_cast<QPlainTextEdit*>(view.control(name));
    }
    bool windowHasFocus() const { return QApplication::focusWidget() == &view; }
};

// Counts the paints of a widget while `counting`.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool counting = false;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (counting && event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(PauseTest, TheScreenBeforeThePauseIsPaintedAndRepaintedDuringIt) {
    form.MemoCoded.Visible = true;
    form.MemoCoded.Add("first line");
    form.labexpl.Caption = "over the city";
    PaintCount count(&view);
    int paintsBeforeExpose = -1;
    // The window is uncovered while the pause lasts.
    during(3, [&] {
        paintsBeforeExpose = count.paints;
        view.update();
    });
    count.counting = true;
    platform.Sleep(100);
    count.counting = false;

    EXPECT_GE(paintsBeforeExpose, 1) << "painted before the pause began";
    EXPECT_GT(count.paints, paintsBeforeExpose) << "painted again inside the pause";
    EXPECT_EQ(memo("MemoCoded")->toPlainText(), "first line");
    EXPECT_TRUE(memo("MemoCoded")->isVisible());
    EXPECT_EQ(view.painted("labexpl").caption, "over the city");
}

enum class FocusBy { Tab, Click };

void PrintTo(FocusBy by, std::ostream* os) {
    *os << (by == FocusBy::Tab ? "Tab" : "click");
}

class InputInAPause : public PauseTest, public ::testing::WithParamInterface<FocusBy> {};

// The thank-you screen, and a helicopter step whose 20 ms pause takes the player's input: a
// click on "Play again", the focus into the codename box, a codename typed and Enter in it,
// then Enter on the window. Each is routed as it reaches the game, after the step.
TEST_P(InputInAPause, ReachesTheGameAfterTheHandlerInItsOrder) {
    story.writeLines("explanation.txt", "caption", 6);
    form.btnagain.Visible = true;
    form.Timer1.Enabled = true;
    form.Heli.Left = 9;
    view.sync();
    // The step is run by the test, not by the timer.
    view.timer("Timer1")->blockSignals(true);
    ASSERT_TRUE(windowHasFocus());

    QWindow* window = view.windowHandle();
    bool sentInThePause = false;
    during(3, [&] {
        // After the step's move, before its caption.
        sentInThePause = form.Heli.Left == 10 && form.labexpl.Caption.empty();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre("btnagain"));
        if (GetParam() == FocusBy::Tab)
            QTest::keyClick(window, Qt::Key_Tab);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, centre("edtentername"));
        for (const char c : std::string("Kit"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Return);
    });
    view.tick("Timer1");
    ASSERT_TRUE(sentInThePause);

    // The step has run to its end, and nothing of the input has reached the game yet.
    EXPECT_EQ(form.Heli.Left, 10);
    EXPECT_EQ(form.labexpl.Caption, "caption 1");
    EXPECT_TRUE(form.btnagain.Visible);
    EXPECT_FALSE(form.edtentername.Visible);
    EXPECT_EQ(form.Codename, "");

    QCoreApplication::processEvents();
    // "Play again" showed the box, which took the focus and the codename; Enter in it stored
    // the codename and hid the box; Enter on the window showed it again.
    EXPECT_FALSE(form.btnagain.Visible);
    EXPECT_EQ(form.Codename, "Kit");
    EXPECT_TRUE(form.btnshow.Visible);
    EXPECT_TRUE(form.Label3.Visible);
    EXPECT_TRUE(form.edtentername.Visible);
    EXPECT_EQ(form.edtentername.Text, "Kit");
    EXPECT_TRUE(windowHasFocus());
}

INSTANTIATE_TEST_SUITE_P(, InputInAPause, ::testing::Values(FocusBy::Tab, FocusBy::Click),
                         [](const auto& p) {
                             return std::string(p.param == FocusBy::Tab ? "Tab" : "Click");
                         });

// A box that the handler opens after the pause blocks the window: the input made in the pause
// reaches the window while the box is open, and the box keeps it from the game.
TEST_F(PauseTest, InputMadeInAPauseBeforeABoxIsKeptFromTheGameByTheBox) {
    BoxAnswerer boxes;
    QWindow* window = view.windowHandle();
    during(3, [&] { QTest::keyClick(window, Qt::Key_Return); });
    platform.Sleep(20);
    platform.ShowMessage("you have been spotted!");
    QCoreApplication::processEvents();

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(form.edtentername.Visible) << "Enter on the window reached the game";
    EXPECT_FALSE(form.labentername.Visible);
}

// Runs the event loop until `done` or for two seconds at most.
template <class Done> void turnUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(PauseTest, ATimerDoesNotTickInsideAPauseAndTicksOnceAfterIt) {
    form.MovinGuard2.Visible = true;
    form.MovinGuard2.Left = 400;
    form.Timer2.Interval = 4; // a few milliseconds, so that the pause is short
    form.Timer2.Enabled = true;
    view.sync();
    bool inThePause = false;
    std::vector<int> seenInThePause;
    for (int ms : {6, 12, 18})
        during(ms, [&] {
            if (inThePause) seenInThePause.push_back(form.MovinGuard2.Left);
        });
    inThePause = true;
    platform.Sleep(24);
    inThePause = false;

    ASSERT_FALSE(seenInThePause.empty());
    EXPECT_EQ(seenInThePause, std::vector<int>(seenInThePause.size(), 400));
    EXPECT_EQ(form.MovinGuard2.Left, 400);
    // The first tick after the pause is one tick, not one for each missed interval.
    turnUntil([&] { return form.MovinGuard2.Left != 400; });
    EXPECT_EQ(form.MovinGuard2.Left, 398);
    // Then the timer goes on at its own interval.
    turnUntil([&] { return form.MovinGuard2.Left != 398; });
    EXPECT_EQ(form.MovinGuard2.Left, 396);
    form.Timer2.Enabled = false;
    view.sync();
}

TEST_F(PauseTest, ATimerTheHandlerStopsAfterThePauseDoesNotTickLate) {
    form.MovinGuard2.Visible = true;
    form.MovinGuard2.Left = 400;
    form.Timer2.Interval = 2;
    form.Timer2.Enabled = true;
    view.sync();
    platform.Sleep(10);
    form.Timer2.Enabled = false;
    view.sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.MovinGuard2.Left, 400);
}

enum class CloseBy {
    Event,   // a close event sent to the window
    Request, // a close request from the X11 window manager, caught before Qt sees it
    Window   // the window's own close, as Wayland's compositor asks for it
};

class CloseInARealPause : public PauseTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseInARealPause, EndsItAndTheRemainingPausesReturnAtOnce) {
    story.writeLines("coded.txt", "coded", 5);
    char enter = '\r';
    form.edtenternameKeyPress(enter);
    view.sync();
    bool visibleAtClose = false;
    during(5, [&] {
        visibleAtClose = view.isVisible();
        if (GetParam() == CloseBy::Event) {
            QCloseEvent close;
            QApplication::sendEvent(view.windowHandle(), &close);
        } else if (GetParam() == CloseBy::Request) {
            view.requestClose();
        } else {
            view.windowHandle()->close();
        }
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(view.control("btnshow"), Qt::LeftButton);
    const qint64 took = clock.elapsed();

    EXPECT_TRUE(visibleAtClose) << "the close came inside the first pause";
    // The reveal ran to its end: five lines, each with its pause of 250 ms had they waited.
    EXPECT_EQ(form.MemoCoded.Lines.size(), 5u);
    EXPECT_LT(took, 5 * 250) << "the pauses after the close did not wait";
    EXPECT_FALSE(view.isVisible());
    // A pause after the close returns at once.
    clock.restart();
    platform.Sleep(1000);
    EXPECT_LT(clock.elapsed(), 1000);
}

std::string closeName(const ::testing::TestParamInfo<CloseBy>& info) {
    switch (info.param) {
    case CloseBy::Event:
        return "ByEvent";
    case CloseBy::Request:
        return "ByRequest";
    case CloseBy::Window:
        return "ByWindow";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(, CloseInARealPause,
                         ::testing::Values(CloseBy::Event, CloseBy::Request, CloseBy::Window),
                         closeName);

} // namespace
} // namespace kelvarn::test
