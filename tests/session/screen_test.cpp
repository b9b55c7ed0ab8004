// What changed on the screen between two drawings, and what a screen reader is told of it.
#include "fake_platform.h"
#include "session/screen.h"
#include "story_dir.h"
#include "view/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvarn::test {
namespace {

// Gives each test a form with its controls hidden and a tracker that has already drawn that state,
// so the next frame holds just what the test changes.
class Screen : public ::testing::Test {
protected:
    Screen() {
        // Everything starts hidden, so that each case shows what it needs.
        for (const layout::Control& row : layout::controls)
            row.core(form).Visible = false;
        // The first frame names every control, whatever its state. Drawing it here and dropping it
        // keeps those entries out of the frames the tests look at.
        tracker.next();
    }

    // The pointer goes into frame.changes, so it is good only while that frame lives. Null means
    // that the frame does not name the control.
    const screen::Change* changeOf(const screen::Frame& frame, std::string_view name) {
        for (const screen::Change& c : frame.changes)
            if (c.row->name == name) return &c;
        return nullptr;
    }

    StoryDir story;
    FakePlatform platform;
    TForm1 form{platform};
    // Declared after the form it watches, because members are built in this order.
    screen::Tracker tracker{form};
};

// Builds its own form and tracker instead of using the fixture, whose constructor has already used
// up the first frame.
TEST(ScreenStart, TheFirstFrameNamesEveryControlAndTellsWhatShows) {
    StoryDir story;
    FakePlatform platform;
    TForm1 form{platform};
    for (const layout::Control& row : layout::controls)
        row.core(form).Visible = false;
    form.Label1.Visible = true;
    form.Label1.Caption = "Enter Your Codename";
    // The blank line in the middle is there to be skipped: the memo has three lines, but two are
    // told once it shows.
    form.MemoCoded.Lines = {"first", "", "second"};
    screen::Tracker tracker(form);
    const screen::Frame frame = tracker.next();
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(frame.changes.size(), layout::controls.size());
    for (std::size_t i = 0; i < frame.changes.size(); ++i) {
        const screen::Change& c = frame.changes[i];
        // Compares addresses: a change points at the row in the layout table itself, and the rows
        // come in table order.
        EXPECT_EQ(c.row, &layout::controls[i]);
        // With no earlier frame to compare with, hidden controls are flagged as well, not just
        // Label1.
        EXPECT_TRUE(c.shownOrHidden && c.moved) << c.row->name;
        if (c.row->kind == layout::Kind::Memo) {
            EXPECT_EQ(c.lines, screen::Lines::Start) << c.row->name;
        }
    }
    // The hidden memo's lines are told when it shows, not before.
    EXPECT_EQ(frame.told, std::vector<std::string>{"Enter Your Codename"});
    // A frame becomes the base for the next one, so asking again without a change gives an empty
    // frame.
    EXPECT_TRUE(tracker.next().empty()) << "nothing changed since";
    form.MemoCoded.Visible = true;
    EXPECT_EQ(tracker.next().told, (std::vector<std::string>{"first", "second"}));
}

// One change of the game at a time, from a screen where everything is hidden: what the frame
// names and what is told.
TEST_F(Screen, EachChangeIsNamedOnceAndToldByTheRules) {
    // One row of the table: a state to draw first, then a change, then what the second frame must
    // name and tell. An empty told list means that the change is drawn but not spoken.
    struct Case {
        const char* what;
        std::function<void(TForm1&)> before; // drawn first
        std::function<void(TForm1&)> change;
        std::string_view name; // the control the change names
        std::vector<std::string> told;
        // Looks at the flags that matter for this case; the others are left unchecked.
        std::function<bool(const screen::Change&)> check;
    } cases[] = {
        {"a label shows",
         [](TForm1& f) { f.Label1.Caption = "Press Enter"; },
         [](TForm1& f) { f.Label1.Visible = true; },
         "Label1",
         {"Press Enter"},
         [](const screen::Change& c) { return c.shownOrHidden && c.appeared && c.visible; }},
        {"a label that shows gets a new caption",
         [](TForm1& f) {
             // Both are set before the first drawing, so the label is already on screen with "one"
             // and the new caption is the sole difference.
             f.Label1.Caption = "one";
             f.Label1.Visible = true;
         },
         [](TForm1& f) { f.Label1.Caption = "two"; },
         "Label1",
         {"two"},
         [](const screen::Change& c) { return c.captionChanged && !c.shownOrHidden; }},
        {"a hidden label's new caption is not told",
         [](TForm1& f) { f.Label1.Caption = "one"; },
         [](TForm1& f) { f.Label1.Caption = "two"; },
         "Label1",
         {},
         [](const screen::Change& c) { return c.captionChanged && !c.visible; }},
        {"a new font size sizes the label again, and is not news",
         [](TForm1& f) {
             // The size change is reported through captionChanged, although the text stays "one".
             // That is why the flag alone does not mean there is something to tell.
             f.Label1.Caption = "one";
             f.Label1.Visible = true;
         },
         [](TForm1& f) { f.Label1.FontSize += 4; },
         "Label1",
         {},
         [](const screen::Change& c) { return c.captionChanged; }},
        {"a blank caption is not told",
         [](TForm1& f) { f.Label1.Caption = "  "; },
         [](TForm1& f) { f.Label1.Visible = true; },
         "Label1",
         {},
         [](const screen::Change& c) { return c.appeared; }},
        {"a caption in Latin-1 is told in UTF-8",
         [](TForm1& f) { f.Label1.Caption = "caf\xe9"; },
         [](TForm1& f) { f.Label1.Visible = true; },
         "Label1",
         {"caf\xc3\xa9"},
         [](const screen::Change& c) { return c.appeared; }},
        {"a control moves",
         [](TForm1&) {},
         [](TForm1& f) { f.btnagain.Left += 3; },
         "btnagain",
         {},
         [](const screen::Change& c) { return c.moved && !c.shownOrHidden; }},
        {"a memo grows taller",
         [](TForm1&) {},
         [](TForm1& f) { f.Memcode.Height += 10; },
         "Memcode",
         {},
         [](const screen::Change& c) { return c.moved; }},
        {"the game writes into a box that shows",
         [](TForm1& f) { f.PWD.Visible = true; },
         [](TForm1& f) { f.PWD.Text = "ABCDEF"; },
         "PWD",
         {"ABCDEF"},
         [](const screen::Change& c) { return c.textSet; }},
        {"a box appears with a text",
         [](TForm1&) {},
         [](TForm1& f) {
             // Text and visibility change within one drawing. The text is flagged as set, but
             // nothing is told, unlike the case above, where the box was already on screen when
             // the text came.
             f.PWD.Visible = true;
             f.PWD.Text = "ABCDEF";
         },
         "PWD",
         {},
         [](const screen::Change& c) { return c.textSet && c.appeared; }},
        {"a memo that shows gets lines",
         [](TForm1& f) {
             f.Memcode.Visible = true;
             f.Memcode.Add("a");
         },
         [](TForm1& f) {
             // One line was drawn before, so the new ones start at index 1. Three lines are
             // appended, but the blank one is not told.
             f.Memcode.Add("b");
             f.Memcode.Add(" ");
             f.Memcode.Add("c");
         },
         "Memcode",
         {"b", "c"},
         [](const screen::Change& c) { return c.lines == screen::Lines::Append && c.from == 1; }},
        {"a memo is emptied and filled again",
         [](TForm1& f) {
             f.Memcode.Visible = true;
             f.Memcode.Add("a");
             f.Memcode.Add("b");
         },
         [](TForm1& f) {
             // The first two lines come back unchanged, so comparing the contents alone would look
             // like an append of "x". It must count as a refill, with all three lines told again.
             f.Memcode.Clear();
             f.Memcode.Add("a");
             f.Memcode.Add("b");
             f.Memcode.Add("x");
         },
         "Memcode",
         {"a", "b", "x"},
         [](const screen::Change& c) { return c.lines == screen::Lines::Refill; }},
        {"a memo fills while hidden, then shows",
         [](TForm1& f) { f.Memcode.Add("a"); },
         [](TForm1& f) {
             // Drawing and telling keep separate counts here: "a" was drawn while hidden, so the
             // append starts at 1, but it was not told, so both lines are told when the memo
             // shows.
             f.Memcode.Add("b");
             f.Memcode.Visible = true;
         },
         "Memcode",
         {"a", "b"},
         [](const screen::Change& c) {
             return c.appeared && c.lines == screen::Lines::Append && c.from == 1;
         }},
        {"the chart shows with its bars",
         [](TForm1& f) {
             // The title lines are joined with a space, and each bar is told as its index and
             // value. The bars were there in the frame before, so showing the chart does not set
             // chartChanged.
             f.Chart1.Title = {"Analysis of", "the codefield"};
             f.Series1.Add(8, "", clTeeColor);
             f.Series1.Add(25, "", clTeeColor);
         },
         [](TForm1& f) { f.Chart1.Visible = true; },
         "Chart1",
         {"Analysis of the codefield: 0: 8, 1: 25"},
         [](const screen::Change& c) { return c.appeared && !c.chartChanged; }},
        {"the chart with no title is told by its name",
         [](TForm1& f) { f.Series1.Add(2.5, "", clTeeColor); },
         [](TForm1& f) { f.Chart1.Visible = true; },
         "Chart1",
         {"Analysis chart: 0: 2.5"},
         [](const screen::Change& c) { return c.appeared; }},
        {"a bar changes while the chart shows",
         [](TForm1& f) {
             // The change then writes straight into the point, without a call on the series, and
             // must still be noticed. It is drawn but not told, although the chart is visible.
             f.Series1.Add(1, "", clTeeColor);
             f.Chart1.Visible = true;
         },
         [](TForm1& f) { f.Series1.Points[0].Y = 2; },
         "Chart1",
         {},
         [](const screen::Change& c) { return c.chartChanged; }},
    };
    // The cases share one form and one tracker, so each starts by undoing the state that would
    // leak into the next. Left, Height and FontSize keep what earlier cases added; the frame drawn
    // before the change takes that in.
    for (const Case& c : cases) {
        for (const layout::Control& row : layout::controls)
            row.core(form).Visible = false;
        form.Label1.Caption.clear();
        form.PWD.Text.clear();
        form.Memcode.Clear();
        form.Series1.Clear();
        form.Chart1.Title.clear();
        c.before(form);
        // Takes in the resets and the starting state; without it they would show up in the frame
        // under test.
        tracker.next();
        c.change(form);
        const screen::Frame frame = tracker.next();
        // Exactly one entry, even where a case sets two properties of a control, such as Visible
        // and Text.
        ASSERT_EQ(frame.changes.size(), 1u) << c.what;
        const screen::Change* change = changeOf(frame, c.name);
        // The check below reads through the pointer, so a missing name has to end the test here.
        ASSERT_NE(change, nullptr) << c.what;
        EXPECT_TRUE(c.check(*change)) << c.what;
        EXPECT_EQ(frame.told, c.told) << c.what;
        EXPECT_TRUE(tracker.next().empty()) << c.what << ": told once";
    }
}

// The texts of one drawing are told in the order of the controls, whatever order the game
// changed them in.
TEST_F(Screen, TextsAreToldInTheOrderOfTheControls) {
    // Draws an empty memo first, so that "line" is new in the next frame.
    form.Memcode.Clear();
    tracker.next();
    // The memo is changed before the label on purpose: "caption" must still come first.
    form.Memcode.Visible = true;
    form.Memcode.Add("line");
    form.Label1.Caption = "caption";
    form.Label1.Visible = true;
    EXPECT_EQ(tracker.next().told, (std::vector<std::string>{"caption", "line"}));
}

// What the player types shows in the box already: it is not drawn again nor told, while a text
// the game writes over it is.
TEST_F(Screen, ThePlayersTypingIsNotAChange) {
    form.Password.Visible = true;
    tracker.next();
    form.Password.Text = "abc";
    // Tells the tracker that the box already holds this text. It has to come between the player's
    // edit and the next frame; otherwise the text would count as written by the game, as "denied"
    // does below.
    tracker.typed(*layout::find("Password"), form.Password.Text);
    EXPECT_TRUE(tracker.next().empty());
    form.Password.Text = "denied";
    EXPECT_EQ(tracker.next().told, std::vector<std::string>{"denied"});
}

// A box or button that appears is told of when Tab goes to it from the window, and only then.
TEST_F(Screen, ABoxOrButtonThatAppearsIsToldOfWhenTabGoesToIt) {
    // An empty hint means that nothing is to be said about Tab.
    struct Case {
        const char* what;
        std::function<void(TForm1&)> before, change;
        std::string hint;
    } cases[] = {
        {"the codename box appears", [](TForm1&) {},
         [](TForm1& f) { f.edtentername.Visible = true; }, "Press Tab for Codename"},
        {"two buttons appear: the first in the tab order is named", [](TForm1&) {},
         [](TForm1& f) {
             // Set before btnshow on purpose: the hint must follow the tab order, not the order in
             // which the buttons appeared.
             f.btnAss.Visible = true;
             f.btnshow.Visible = true;
         },
         "Press Tab for Show Message"},
        {"a memo alone is no box", [](TForm1&) {}, [](TForm1& f) { f.Cubexpl.Visible = true; }, ""},
        {"Tab goes to a box that was there before",
         [](TForm1& f) { f.edtentername.Visible = true; },
         [](TForm1& f) { f.btnagain.Visible = true; }, ""},
        {"nothing appears", [](TForm1&) {}, [](TForm1& f) { f.Label1.Visible = true; }, ""},
    };
    for (const Case& c : cases) {
        for (const layout::Control& row : layout::controls)
            row.core(form).Visible = false;
        c.before(form);
        tracker.next();
        c.change(form);
        // The hint needs both: the form as it stands now, and the frame for what has just
        // appeared. When btnagain appears while edtentername was there before, the hint stays
        // empty.
        EXPECT_EQ(screen::tabHint(form, tracker.next()), c.hint) << c.what;
    }
}

// The values pull in different directions: 0.1 + 0.2 is slightly more than 0.3 as a double and
// must be rounded to "0.3", while 123456789 must keep its nine digits, which a plain six-digit
// format would turn into an exponent.
TEST(ScreenNumber, ChartValuesAreWrittenWithoutTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},
                 {8, "8"},
                 {-3, "-3"},
                 {2.5, "2.5"},
                 {0.1, "0.1"},
                 {1e20, "1e+20"},
                 {123456789, "123456789"},
                 {0.1 + 0.2, "0.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(screen::number(c.value), c.text) << c.value;
}

} // namespace
} // namespace kelvarn::test
