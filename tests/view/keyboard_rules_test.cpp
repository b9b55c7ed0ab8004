// The keyboard rules every view follows: where Tab moves the focus among the controls shown, what
// a key does on the window and on each kind of control, and the focus going back to the window
// when the game hides the control that has it.
#include "view/keyboard.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarn {
namespace {

using keyboard::Action;

// Looks a control up by name. ADD_FAILURE notes an unknown name and goes on, since gtest's fatal
// checks compile only in functions that return void. The null pointer it then returns reads as the
// window itself wherever a focus is expected.
const layout::Control* row(std::string_view name) {
    const layout::Control* c = layout::find(name);
    if (!c) ADD_FAILURE() << "no control " << name;
    return c;
}

// Turns a focus into text, so that a failed comparison prints names and not addresses. Null stands
// for the window holding the focus.
std::string nameOf(const layout::Control* c) {
    return c ? std::string(c->name) : "the window";
}

// gtest builds a new fixture for each test, so visibility set in one does not reach the next. The
// platform is declared before the form because the form is constructed with it.
class KeyboardRules : public ::testing::Test {
protected:
    FakePlatform platform;
    TForm1 form{platform};

    // Only adds to what is visible: controls shown by an earlier call stay shown.
    void show(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            row(name)->core(form).Visible = true;
    }

    // Where Tab takes the focus, pressed again and again from `from`.
    std::vector<std::string> tabs(const layout::Control* from, int times, bool backwards) {
        // Each answer becomes the next starting point, and the start itself is not listed. With
        // btnshow and Password shown, three presses from the window give btnshow, Password,
        // btnshow.
        std::vector<std::string> visited;
        for (int i = 0; i < times; ++i) {
            from = keyboard::nextFocus(form, from, backwards);
            visited.push_back(nameOf(from));
        }
        return visited;
    }
};

TEST_F(KeyboardRules, TabVisitsEveryControlShownInTabOrderAndGoesRound) {
    // Shows every row of the table, so that a control missing from the order below is proved to be
    // skipped for its kind and not for being hidden.
    for (const layout::Control& c : layout::controls)
        c.core(form).Visible = true;
    // The whole tab order, 25 names. One press more than that, 26 in all, shows the wrap from PWD
    // to the first name.
    const std::vector<std::string> order{
        "edtentername", "btndecode", "btnshow",     "btnAss",   "btntake", "MemoCoded", "Memotrans",
        "btnagain",     "Memcode",   "Cubexpl",     "Password", "Cube1",   "Cube2",     "Cube3",
        "Formula1",     "Formula2",  "Formula3",    "Cube4",    "Cube5",   "Cube6",     "Formula4",
        "Formula5",     "Formula6",  "getpassword", "PWD"};
    std::vector<std::string> expected = order;
    expected.push_back("edtentername"); // round again; the chart never takes the focus
    EXPECT_EQ(tabs(nullptr, static_cast<int>(expected.size()), false), expected);

    // Backwards from the window, the first stop is the last control, PWD. After edtentername the
    // 26th press comes round to PWD again.
    std::vector<std::string> back(order.rbegin(), order.rend());
    back.push_back("PWD");
    EXPECT_EQ(tabs(nullptr, static_cast<int>(back.size()), true), back);
}

TEST_F(KeyboardRules, TabSkipsWhatIsHiddenAndFindsNothingWhereNothingTakesTheFocus) {
    // A new form with nothing shown yet: null means that the focus has nowhere to go.
    EXPECT_EQ(keyboard::nextFocus(form, nullptr, false), nullptr) << "the title screen";
    show({"Chart1"});
    EXPECT_EQ(keyboard::nextFocus(form, nullptr, false), nullptr) << "the chart takes no focus";

    show({"btnshow", "Password"});
    EXPECT_EQ(tabs(nullptr, 3, false),
              (std::vector<std::string>{"btnshow", "Password", "btnshow"}));
    EXPECT_EQ(tabs(nullptr, 2, true), (std::vector<std::string>{"Password", "btnshow"}));
    // From a control the game has just hidden, on from where it stood.
    EXPECT_EQ(nameOf(keyboard::nextFocus(form, row("btnAss"), false)), "Password");
    // The only control shown keeps the focus.
    form.Password.Visible = false;
    EXPECT_EQ(nameOf(keyboard::nextFocus(form, row("btnshow"), false)), "btnshow");
}

TEST_F(KeyboardRules, HidingTheFocusedControlGivesTheFocusBackToTheWindow) {
    show({"edtentername"});
    // A focus that is still visible is kept, and the window keeps its own. The pointer passed in
    // is the same after the hiding below, so the answer has to come from the form's current state.
    EXPECT_EQ(keyboard::focusAfterChange(form, row("edtentername")), row("edtentername"));
    EXPECT_EQ(keyboard::focusAfterChange(form, nullptr), nullptr);
    form.edtentername.Visible = false;
    EXPECT_EQ(keyboard::focusAfterChange(form, row("edtentername")), nullptr);
}

// Virtual-key codes. A letter's code is that of its capital, whichever case is typed.
constexpr std::uint16_t tab = 9, enter = 13, space = 32, letterA = 65, escape = 27;

// Builds a press without modifiers, which keep the defaults of Press. Cases with Shift or Control
// write the Press out themselves.
keyboard::Press key(std::uint16_t code, bool typesCharacter = false) {
    return {.code = code, .typesCharacter = typesCharacter};
}

// One press and the action expected for it. The focus is kept as a name and looked up when the
// case runs.
struct RouteCase {
    const char* what;
    const char* focus; // nullptr: the window itself
    keyboard::Press press;
    Action action;
};

// The same key means different things by focus: Enter goes to the window's handlers, clicks a
// button, or is left to a memo. In the codename box a key that types a character passes the box's
// handler first, while an arrow goes straight to the box. Tab moves the focus from all of these
// places unless Control or Alt is held.
TEST_F(KeyboardRules, EachKeyGoesWhereTheFocusIs) {
    // One control of each sort the cases need: a box with a handler, a button, a memo and a box
    // without one. With none of them shown, Tab on the window would not give FocusNext.
    show({"edtentername", "btnshow", "Memcode", "Formula1"});
    const RouteCase cases[] = {
        {"an arrow on the window", nullptr, key(VK_LEFT), Action::WindowHandlers},
        {"Enter on the window", nullptr, key(enter, true), Action::WindowHandlers},
        {"Space on the window", nullptr, key(space, true), Action::WindowHandlers},
        {"Tab on the window", nullptr, key(tab, true), Action::FocusNext},
        {"Shift+Tab on the window", nullptr, {.code = tab, .shift = true}, Action::FocusPrevious},
        {"Control+Tab on the window",
         nullptr,
         {.code = tab, .controlOrAlt = true},
         Action::WindowHandlers},

        {"a letter in the codename box", "edtentername", key(letterA, true),
         Action::BoxHandlerThenBox},
        {"Enter in the codename box", "edtentername", key(enter, true), Action::BoxHandlerThenBox},
        {"an arrow in the codename box", "edtentername", key(VK_LEFT), Action::Control},
        {"Tab in the codename box", "edtentername", key(tab, true), Action::FocusNext},
        {"Control+Tab in the codename box",
         "edtentername",
         {.code = tab, .controlOrAlt = true, .typesCharacter = true},
         Action::Control},
        {"a letter in a box with no handler", "Formula1", key(letterA, true), Action::Control},

        {"Enter on a button", "btnshow", key(enter, true), Action::Click},
        {"Space on a button", "btnshow", key(space, true), Action::Click},
        {"left on a button", "btnshow", key(VK_LEFT), Action::FocusPrevious},
        {"up on a button", "btnshow", key(VK_UP), Action::FocusPrevious},
        {"right on a button", "btnshow", key(VK_RIGHT), Action::FocusNext},
        {"down on a button", "btnshow", key(VK_DOWN), Action::FocusNext},
        {"a letter on a button", "btnshow", key(letterA, true), Action::Control},
        {"Escape on a button", "btnshow", key(escape), Action::Control},

        {"an arrow in a memo", "Memcode", key(VK_LEFT), Action::Control},
        {"Enter in a memo", "Memcode", key(enter, true), Action::Control},
        {"Tab in a memo", "Memcode", key(tab, true), Action::FocusNext},
    };
    for (const RouteCase& c : cases) {
        // The null name must not reach row(), because a string_view cannot be made from a null
        // pointer.
        const layout::Control* focus = c.focus ? row(c.focus) : nullptr;
        EXPECT_EQ(keyboard::route(form, focus, c.press), c.action) << c.what;
    }
}

// Covers the two states where nextFocus returns null, nothing shown and only the chart shown. Tab
// then reaches the window's handlers instead of being used up by a focus move that cannot happen.
TEST_F(KeyboardRules, TabWithNothingToFocusIsAKeyLikeAnyOther) {
    EXPECT_EQ(keyboard::route(form, nullptr, key(tab, true)), Action::WindowHandlers);
    show({"Chart1"});
    EXPECT_EQ(keyboard::route(form, nullptr, key(tab, true)), Action::WindowHandlers);
}

} // namespace
} // namespace kelvarn
