// Every event runs its handler through one dispatcher: the game's error shows the error display,
// the game goes on from the state left, and a failing timer tick shows one display at a time.
#include "view_fixture.h"

#include <QEventLoop>

namespace kelvarn::test {
namespace {

using ErrorDisplay = ViewTest;

TEST_F(ErrorDisplay, MissingTranslationFileReadsFileNotFoundUnderTheApplicationsTitle) {
    story.writeLines("coded.txt", "coded", 5);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    type("Bond");
    key(Qt::Key_Return);
    QTest::mouseClick(view.control("btnshow"), Qt::LeftButton);
    ASSERT_TRUE(button("btndecode")->isVisible());
    ASSERT_TRUE(boxes.seen.empty());
    QTest::mouseClick(view.control("btndecode"), Qt::LeftButton);

    ASSERT_EQ(boxes.seen.size(), 1u);
    const SeenBox& box = boxes.seen.front();
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.text, "File not found.");
    EXPECT_EQ(box.title, "P_kelvarn");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
    // The handler ended at the error; the game goes on from there.
    EXPECT_FALSE(form.Memotrans.Visible);
    EXPECT_TRUE(button("btndecode")->isVisible());
}

TEST_F(ErrorDisplay, AfterTheDisplayClosesTheWindowHasTheFocusAgain) {
    form.Backgroundin.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 11; // one step below the door zone; codedoor2.txt is missing
    view.sync();
    key(Qt::Key_Up);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen.front().text, "File not found.");
    EXPECT_TRUE(windowHasFocus());
    EXPECT_FALSE(form.player.Visible) << "what the handler changed stays changed";
}

using FailingTick = ViewTest;

TEST_F(FailingTick, ShowsOneErrorDisplayAtATimeAndTheApproachStays) {
    // explanation.txt is missing: every tick of the helicopter approach fails.
    QTimer* timer1 = view.timer("Timer1");
    ASSERT_NE(timer1, nullptr);
    BoxAnswerer& answerer = boxes;
    bool tickedWhileOpen = false;
    answerer.onBox = [&](QWidget*) {
        // While its error display is open, the failing timer does not tick.
        if (timer1->isActive()) tickedWhileOpen = true;
        if (answerer.seen.size() == 2) form.Timer1.Enabled = false;
    };
    form.btntake.Visible = true;
    view.sync();
    QTest::mouseClick(view.control("btntake"), Qt::LeftButton);
    ASSERT_TRUE(form.Timer1.Enabled);

    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (answerer.seen.size() >= 3 && !QApplication::activeModalWidget()) loop.quit();
    });
    watch.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(answerer.seen.size(), 3u);
    for (const SeenBox& box : answerer.seen) {
        EXPECT_EQ(box.text, "File not found.");
        EXPECT_EQ(box.openBoxes, 1);
    }
    EXPECT_FALSE(tickedWhileOpen);
    EXPECT_EQ(form.Heli.Left, 0);
    // The timer follows the game's flag again once the display is closed.
    EXPECT_FALSE(timer1->isActive());
}

using Timers = ViewTest;

TEST_F(Timers, FollowTheGamesFlagsAndIntervals) {
    struct Case {
        const char* name;
        TTimer* core;
        int interval;
    } cases[] = {
        {"Timer1", &form.Timer1, 1}, {"Timer2", &form.Timer2, 100}, {"Timer3", &form.Timer3, 100}};
    for (const Case& c : cases) {
        QTimer* timer = view.timer(c.name);
        EXPECT_FALSE(timer->isActive()) << c.name;
        c.core->Enabled = true;
        view.sync();
        EXPECT_TRUE(timer->isActive()) << c.name;
        EXPECT_EQ(timer->interval(), c.interval) << c.name;
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << c.name;
        c.core->Enabled = false;
        view.sync();
        EXPECT_FALSE(timer->isActive()) << c.name;
    }
}

// A screen that starts with a timer on (the patrol already walking) runs that timer from the
// moment the window exists.
TEST(TimersEnabledBeforeTheWindow, RunAtTheirIntervalOnceTheWindowExists) {
    struct Case {
        const char* name;
        TTimer TForm1::*timer;
        int interval;
    } cases[] = {{"Timer1", &TForm1::Timer1, 1},
                 {"Timer2", &TForm1::Timer2, 100},
                 {"Timer3", &TForm1::Timer3, 100}};
    for (const Case& c : cases) {
        StoryDir story;
        FakePlatform platform;
        TForm1 form(platform);
        (form.*c.timer).Enabled = true;
        FormView view(form, "P_kelvarn");
        for (const Case& other : cases) {
            QTimer* timer = view.timer(other.name);
            EXPECT_EQ(timer->isActive(), other.name == c.name) << c.name << ": " << other.name;
            if (other.name == c.name) {
                EXPECT_EQ(timer->interval(), c.interval) << c.name;
            }
        }
    }
}

TEST_F(Timers, PatrolTicksMoveTheGuardOnScreen) {
    form.Backgroundout.Visible = true;
    form.MovinGuard2.Visible = true;
    form.Timer2.Enabled = true;
    view.sync();
    const int start = form.MovinGuard2.Left;
    QTRY_VERIFY_WITH_TIMEOUT(form.MovinGuard2.Left <= start - 4, 5000);
    form.Timer2.Enabled = false;
    view.sync();
    EXPECT_EQ(view.painted("MovinGuard2").rect.left(), form.MovinGuard2.Left);
}

// A tick run by hand goes the way of the timer's own: its handler only while the game has the
// timer enabled, then the screen follows.
TEST_F(Timers, ATickRunsItsTimersHandlerOnlyWhileTheGameHasItEnabled) {
    story.writeLines("explanation.txt", "line", 6);
    form.Heli.Visible = true;
    form.MovinGuard1.Visible = true;
    form.MovinGuard2.Visible = true;
    view.sync();
    struct Case {
        const char* name;
        TTimer* core;
        const char* picture;
        TControl* moved;
        int step;
    } cases[] = {{"Timer1", &form.Timer1, "Heli", &form.Heli, 1},
                 {"Timer2", &form.Timer2, "MovinGuard2", &form.MovinGuard2, -2},
                 {"Timer3", &form.Timer3, "MovinGuard1", &form.MovinGuard1, 2}};
    for (const Case& c : cases) {
        // Taken off real time, so that only the ticks run here move anything.
        view.timer(c.name)->blockSignals(true);
        const int before = c.moved->Left;
        view.tick(c.name);
        EXPECT_EQ(c.moved->Left, before) << c.name << " disabled";

        c.core->Enabled = true;
        view.tick(c.name);
        EXPECT_EQ(c.moved->Left, before + c.step) << c.name;
        EXPECT_EQ(view.painted(c.picture).rect.left(), before + c.step) << c.name << " on screen";
        c.core->Enabled = false;
        view.sync();
    }
    EXPECT_EQ(platform.count("sleep 20"), 1);
}

} // namespace
} // namespace kelvarn::test
