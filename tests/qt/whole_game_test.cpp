// One whole game through the window, played as a player plays it: keys sent to the window, which
// routes them to the control that has the focus; clicks on the buttons and into the boxes; text
// typed into the box that has the focus; the game's own story files. The modal boxes are the
// fake platform's, its pauses virtual, and the timers tick only when the test ticks them.
#include "safe_routes.h"
#include "view_fixture.h"

#include "qt/chart_view.h"
#include "qt/text.h"

#include <QBarSet>
#include <QChart>
#include <QElapsedTimer>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvarn::test {
namespace {

// Guard-free ways from the start point into the door zone while the patrol stands at or left of
// the start column; both reach the zone at their very last press.
const Route outdoorRoute = safeRoute("outdoor");
const Route indoorRoute = safeRoute("indoor");

// The arrow key of a route's leg.
Qt::Key arrowKey(std::uint16_t code) {
    switch (code) {
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    default:
        return Qt::Key_Down;
    }
}

using Names = std::set<std::string>;

const Names puzzleScreen{"Hacking",  "Cubexpl",  "Password", "Cube1",       "Cube2", "Cube3",
                         "Formula1", "Formula2", "Formula3", "Cube4",       "Cube5", "Cube6",
                         "Formula4", "Formula5", "Formula6", "getpassword", "PWD"};

QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

QStringList shown(const std::vector<std::string>& texts) {
    QStringList out;
    for (const std::string& t : texts)
        out << toDisplay(t);
    return out;
}

std::vector<std::string> repeated(const std::string& event, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), event);
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const QStringList codedoor1 = lines({
    "33804   22892   46884",
    "53231   28484   84506",
    "23739   81288   72049",
    "38781   79284   89484",
    "10391   94584   84765",
    "16234   41718   94499",
    "53138   35874   58460",
    "97368   38261   24440",
    "86834   77874   27047",
    "46937   68312   40140",
});

const QStringList plan = lines({
    "VIZ - OPERATION MAGPIE",
    "Top secret. Eyes only.",
    "Day 1: our freighter docks",
    "in the harbour at night.",
    "Day 2: at 02:00 our men",
    "cut the power of the city.",
    "In the dark they empty",
    "the vaults of the Central",
    "Bank and load the gold",
    "onto the freighter.",
    "Day 3: the ship leaves",
    "before the sun rises.",
    "The police will hunt for",
    "a storm that never came.",
    "With the gold VIZ buys",
    "the harbour, then the city.",
    "Destroy after reading.",
    "- VIZ High Command",
});

class WholeGameOnScreen : public ViewTest {
protected:
    void SetUp() override {
        story.copyGameData();
        ViewTest::SetUp();
        // Taken off real time: a timer runs its tick only when the test ticks it.
        for (const char* name : {"Timer1", "Timer2", "Timer3"})
            view.timer(name)->blockSignals(true);
    }

    // The controls that the screen shows: painted labels and pictures, and visible widgets.
    Names onScreen() const {
        Names names;
        for (const layout::Control& c : layout::controls) {
            const bool visible = layout::isPainted(c.kind) ? view.painted(c.name).visible
                                                           : view.control(c.name)->isVisible();
            if (visible) names.insert(std::string(c.name));
        }
        return names;
    }

    QStringList memoLines(const char* name) {
        return memo(name)->toPlainText().split(QLatin1Char('\n'));
    }

    // Everything the game holds is what the screen shows: visibility, places, captions, texts
    // and memo lines, and which timers run.
    void expectScreenFollowsGame(const char* phase) {
        SCOPED_TRACE(phase);
        for (const layout::Control& c : layout::controls) {
            const TControl& core = c.core(form);
            const std::string name(c.name);
            if (layout::isPainted(c.kind)) {
                const FormView::Painted p = view.painted(c.name);
                EXPECT_EQ(p.visible, core.Visible) << name;
                EXPECT_EQ(p.rect.topLeft(), QPoint(core.Left, core.Top)) << name;
                if (c.kind == layout::Kind::Label) {
                    EXPECT_EQ(p.caption, toDisplay(static_cast<const TLabel&>(core).Caption))
                        << name;
                }
                continue;
            }
            QWidget* w = view.control(c.name);
            EXPECT_EQ(w->isVisible(), core.Visible) << name;
            EXPECT_EQ(w->pos(), QPoint(core.Left, core.Top)) << name;
            if (c.kind == layout::Kind::Edit) {
                EXPECT_EQ(edit(name.c_str())->text(),
                          toDisplay(static_cast<const TEdit&>(core).Text))
                    << name;
            }
            if (c.kind == layout::Kind::Memo) {
                const auto& m = static_cast<const TMemo&>(core);
                EXPECT_EQ(memo(name.c_str())->toPlainText(), shown(m.Lines).join('\n')) << name;
                EXPECT_EQ(w->height(), m.Height) << name;
            }
        }
        for (const auto& [name, timer] :
             {std::pair{"Timer1", &form.Timer1}, std::pair{"Timer2", &form.Timer2},
              std::pair{"Timer3", &form.Timer3}})
            EXPECT_EQ(view.timer(name)->isActive(), timer->Enabled) << name;
    }

    void click(const char* name) {
        QWidget* w = view.control(name);
        ASSERT_TRUE(w->isVisible()) << name;
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // A click into a box, then the text typed where the focus is.
    void clickAndType(const char* box, const char* text) {
        click(box);
        ASSERT_EQ(QApplication::focusWidget(), view.control(box)) << box;
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    }

    // Walks a route with the arrow keys sent to the window; gives the number of the press at
    // which the first input box opened.
    int walk(const Route& route) {
        int presses = 0;
        int askedAt = 0;
        auto inspect = std::move(platform.onEvent);
        platform.onEvent = [&](const std::string& event) {
            if (event.rfind("input ", 0) == 0 && askedAt == 0) askedAt = presses;
            if (inspect) inspect(event);
        };
        for (const RouteLeg& leg : route) {
            for (int i = 0; i < leg.presses; ++i) {
                ++presses;
                key(arrowKey(leg.key));
            }
        }
        platform.onEvent = nullptr;
        EXPECT_EQ(askedAt, presses) << "the door sequence starts at the route's last press";
        return presses;
    }

    // Ticks a timer through the window while the game keeps it enabled, at most `limit` times.
    int tickWhileEnabled(const char* name, const TTimer& timer, int limit) {
        int ticks = 0;
        while (timer.Enabled && ticks < limit) {
            ++ticks;
            view.tick(name);
        }
        return ticks;
    }

    std::int64_t walkMilliseconds = 0;
};

TEST_F(WholeGameOnScreen, FromTheTitleToTheThanksAndPlayAgainWithKeysAndClicks) {
    // The title screen: the window has the focus.
    EXPECT_EQ(onScreen(), (Names{"Label1", "labdecoding", "labBegin", "labexpl"}));
    EXPECT_EQ(view.painted("Label1").caption, "Kelvarn");
    EXPECT_EQ(view.painted("labBegin").caption, "Press Enter");
    EXPECT_TRUE(windowHasFocus());
    expectScreenFollowsGame("title");

    // Enter, Tab into the codename box, the codename, Enter.
    key(Qt::Key_Return);
    EXPECT_EQ(onScreen(),
              (Names{"Label1", "labentername", "labdecoding", "labexpl", "edtentername"}));
    EXPECT_EQ(view.painted("labentername").caption, "Enter Your Codename");
    EXPECT_TRUE(windowHasFocus());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view.control("edtentername"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Falcon"));
    EXPECT_EQ(edit("edtentername")->text(), "Falcon");
    key(Qt::Key_Return);
    EXPECT_EQ(form.Codename, "Falcon");
    EXPECT_EQ(onScreen(), (Names{"Label3", "labdecoding", "labexpl", "btnshow"}));
    EXPECT_EQ(view.painted("Label3").caption,
              "At 7:15 this morning we have intercepted a coded message:");
    EXPECT_TRUE(windowHasFocus()) << "the hidden codename box gives the focus back";
    expectScreenFollowsGame("codename");

    // The three briefing buttons.
    click("btnshow");
    EXPECT_EQ(memoLines("MemoCoded"),
              lines({"QQYXW LHIMY BNVTK XMKGA NKMQV BHJVL", "VOODM AZOHI ASJVH BPSOP DKTZI THZAH",
                     "IBGZQ MOMKG QFZVB ZZNJU ZOWTM PZMJN", "PZAVA DYWTW TDVTK BCZML RIMVY WNMKN",
                     "YMRVB CVEMW CQIBG DALZA RVODS YWLFP"}));
    EXPECT_EQ(button("btndecode")->text(), "Decode");
    click("btndecode");
    EXPECT_EQ(memoLines("Memotrans"),
              lines({"VIZ command to all cells:", "Operation Magpie begins tonight.",
                     "The plan lies in the intelligence", "room at our harbour base.",
                     "Double all guards.", "New door codes at dawn.", "Burn this message."}));
    EXPECT_EQ(view.painted("labdecoding").caption, "decoding complete");
    EXPECT_EQ(button("btnAss")->text(), "Your Assignment");
    expectScreenFollowsGame("message and translation");
    click("btnAss");
    EXPECT_EQ(onScreen(), (Names{"labexpl", "btntake", "MemoCoded"}));
    EXPECT_EQ(memoLines("MemoCoded").front(), "Welcome Falcon.");
    EXPECT_EQ(memoLines("MemoCoded").back(), "hack the computer and bring us the plan.");
    EXPECT_EQ(memo("MemoCoded")->height(), 155);
    EXPECT_EQ(button("btntake")->text(), "Take Assignment");
    expectScreenFollowsGame("assignment");
    EXPECT_EQ(platform.takeTranscript(), joined({repeated("sleep 250", 5), repeated("sleep 500", 7),
                                                 repeated("sleep 250", 9)}));

    // "Take Assignment" hides itself: the window has the focus again without a click.
    click("btntake");
    EXPECT_TRUE(windowHasFocus());
    EXPECT_TRUE(view.timer("Timer1")->isActive());
    EXPECT_EQ(onScreen(), (Names{"labexpl", "Boston", "Heli"}));

    // The flight, tick by tick, with the explanation lines as the screen shows them.
    std::vector<std::pair<int, QString>> captions;
    int ticks = 0;
    while (form.Timer1.Enabled && ticks < 1000) {
        ++ticks;
        view.tick("Timer1");
        const FormView::Painted heli = view.painted("Heli");
        if (heli.visible) {
            EXPECT_EQ(heli.rect.left(), form.Heli.Left) << "tick " << ticks;
        }
        const QString caption = view.painted("labexpl").caption;
        if (captions.empty() || captions.back().second != caption)
            captions.emplace_back(form.Heli.Left, caption);
    }
    EXPECT_EQ(ticks, 581) << "580 moving ticks, then the one that stops";
    EXPECT_EQ(captions, (std::vector<std::pair<int, QString>>{
                            {1, ""},
                            {10, "22:40 - Flying in low over the harbour..."},
                            {110, "The VIZ headquarters lies by the water."},
                            {220, "Use the arrow keys to move once you land."},
                            {330, "Guards see along their rows and columns."},
                            {440, "A patrol walks past the entrance. Time it!"},
                            {540, "Dropzone ahead. Good luck, agent!"}}));
    EXPECT_EQ(platform.takeTranscript(), repeated("sleep 20", 580));

    // The outdoor map; the patrol walks left from the entrance while Timer2 runs.
    EXPECT_EQ(onScreen(), (Names{"Backgroundout", "player", "MovinGuard2"}));
    EXPECT_EQ(view.painted("player").rect, QRect(408, 408, 41, 41));
    EXPECT_TRUE(windowHasFocus());
    expectScreenFollowsGame("arrival");
    EXPECT_EQ(tickWhileEnabled("Timer2", form.Timer2, 20), 20);
    EXPECT_EQ(view.painted("MovinGuard2").rect.topLeft(), QPoint(368, 0));

    // Door 1 at the end of the outdoor route: its lines on screen while the code is asked.
    QStringList door1Memo;
    Names door1Screen;
    platform.onEvent = [&](const std::string& event) {
        if (event.rfind("input ", 0) != 0) return;
        view.sync();
        door1Memo = memoLines("Memcode");
        door1Screen = onScreen();
    };
    platform.answer("384");
    QElapsedTimer clock;
    clock.start();
    walk(outdoorRoute);
    EXPECT_EQ(door1Screen, (Names{"Memcode"}));
    ASSERT_GE(door1Memo.size(), 10);
    EXPECT_EQ(door1Memo.mid(door1Memo.size() - 10), codedoor1);
    EXPECT_EQ(
        platform.takeTranscript(),
        joined({repeated("sleep 150", 10), {"input Codefield|Enter the right code| -> 384"}}));

    // The indoor map; the patrol timers both run, and neither moves a hidden guard.
    EXPECT_EQ(onScreen(), (Names{"Backgroundin", "player"}));
    EXPECT_EQ(view.painted("player").rect, QRect(408, 408, 41, 41));
    expectScreenFollowsGame("indoor map");
    const std::string before = snapshot();
    EXPECT_EQ(tickWhileEnabled("Timer2", form.Timer2, 30), 30);
    EXPECT_EQ(tickWhileEnabled("Timer3", form.Timer3, 30), 30);
    EXPECT_EQ(snapshot(), before);

    // Door 2 at the end of the indoor route: two screens of numbers, then the analysis chart
    // while the code is asked.
    QStringList firstScreen, secondScreen;
    bool chartSeen = false;
    platform.onEvent = [&](const std::string& event) {
        if (event == "sleep 5000") {
            view.sync();
            firstScreen = memoLines("Memcode");
        }
        if (event.rfind("input ", 0) != 0) return;
        view.sync();
        QApplication::processEvents(); // the input box's own event loop lays the chart out
        secondScreen = memoLines("Memcode");
        ChartView* chart = view.chartView();
        ASSERT_TRUE(chart->isVisible());
        EXPECT_EQ(chart->chart()->title(),
                  "Analysis of codefield to get access to VIZ intelligence room");
        QBarSet* set = chart->barSet();
        ASSERT_EQ(set->count(), 10);
        const double bars[] = {8, 25, 4, 15, 2, 35, 13, 28, 7, 12};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(set->at(i), bars[i]) << i;
        const QList<ChartView::Mark> marks = chart->marks();
        ASSERT_EQ(marks.size(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(marks[i].text, QString::number(i));
            if (i > 0) {
                EXPECT_GT(marks[i].barTop.x(), marks[i - 1].barTop.x()) << i;
            }
        }
        chartSeen = true;
    };
    platform.answer("571");
    walk(indoorRoute);
    walkMilliseconds = clock.elapsed();
    EXPECT_TRUE(chartSeen);
    ASSERT_EQ(firstScreen.size(), 11);
    EXPECT_EQ(firstScreen.front().size(), 249);
    EXPECT_TRUE(firstScreen.front().startsWith("We analysed the codefield."));
    EXPECT_EQ(firstScreen[1], "311   35   355");
    EXPECT_EQ(firstScreen.back(), "957   59   566");
    ASSERT_EQ(secondScreen.size(), 11);
    EXPECT_EQ(secondScreen.front(), "237   19   54");
    EXPECT_EQ(secondScreen.back(), "595   57   707");
    EXPECT_EQ(platform.takeTranscript(),
              joined({repeated("sleep 250", 10),
                      {"sleep 5000"},
                      repeated("sleep 250", 11),
                      {"input Codefield|Enter the right code| -> 571"}}));

    // The hacking screen: Space on the window opens the puzzle.
    EXPECT_EQ(onScreen(), (Names{"labBegin", "Hacking", "Password"}));
    EXPECT_EQ(view.painted("labBegin").caption, "Press Space");
    EXPECT_FALSE(view.chartView()->isVisible());
    EXPECT_TRUE(windowHasFocus());
    expectScreenFollowsGame("hacking screen");
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), puzzleScreen);
    EXPECT_EQ(edit("Cube1")->text(), "Combine red with...");
    EXPECT_EQ(button("getpassword")->text(), "Compute Password");
    expectScreenFollowsGame("puzzle");

    // The colours typed into their boxes, then "Compute Password".
    const std::pair<const char*, const char*> colours[] = {
        {"Formula1", "green"},      {"Formula2", "orange"},      {"Formula3", "purple"},
        {"Formula4", "light_blue"}, {"Formula5", "dark_orange"}, {"Formula6", "black"}};
    for (const auto& [box, colour] : colours) {
        clickAndType(box, colour);
        EXPECT_EQ(edit(box)->text(), colour);
    }
    EXPECT_EQ(form.Formula4.Text, "light_blue");
    click("getpassword");
    EXPECT_EQ(edit("PWD")->text(), "MAGPIE");
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    EXPECT_EQ(platform.takeTranscript(), repeated("randomize", 7));
    expectScreenFollowsGame("password computed");

    // The password typed into its box and Enter: the plan line by line, then the thanks.
    QStringList planShown;
    Names planScreen;
    platform.onEvent = [&](const std::string& event) {
        if (event != "sleep 20000") return;
        view.sync();
        planShown = memoLines("Memcode");
        planScreen = onScreen();
    };
    clickAndType("Password", "magpie");
    key(Qt::Key_Return);
    platform.onEvent = nullptr;
    EXPECT_EQ(planShown, plan);
    EXPECT_EQ(planScreen, (Names{"Hacking", "Memcode"}));
    EXPECT_EQ(platform.takeTranscript(), joined({repeated("sleep 250", 18), {"sleep 20000"}}));
    EXPECT_EQ(onScreen(), (Names{"Label1", "btnagain"}));
    EXPECT_EQ(view.painted("Label1").caption, "Thank you for playing kelvarn");
    EXPECT_EQ(view.painted("Label1").font.pixelSize(), layout::labelPixels(14));
    EXPECT_EQ(button("btnagain")->text(), "Play again");
    EXPECT_TRUE(windowHasFocus()) << "the hidden password box gives the focus back";
    expectScreenFollowsGame("thanks");

    // "Play again": the codename prompt, without the title.
    click("btnagain");
    EXPECT_EQ(onScreen(), (Names{"labentername", "edtentername"}));
    EXPECT_EQ(view.painted("labentername").caption, "Enter Your Codename");
    EXPECT_EQ(edit("edtentername")->text(), "");
    EXPECT_TRUE(windowHasFocus());
    expectScreenFollowsGame("play again");

    EXPECT_EQ(platform.count("message "), 0);
    EXPECT_TRUE(boxes.seen.empty()) << "no error display";
    RecordProperty("walk_ms", static_cast<int>(walkMilliseconds));
}

} // namespace
} // namespace kelvarn::test
