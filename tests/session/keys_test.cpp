// Keys as the session carries them out: which handlers a key reaches where the focus is, in
// which order, and where Tab takes the focus. The events go down as the lines of a script.
#include "fake_platform.h"
#include "session/session.h"
#include "story_dir.h"
#include "view/keys.h"
#include "view/layout.h"
#include "virtual_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn::test {
namespace {

using keyboard::Action;

// One row of the key table: where the focus is, what is shown, the key pressed, and what must come
// of it. The strings are borrowed pointers, which is fine for the literals used here. Fields are
// filled by position, so a new field in the middle shifts the values of the rows below.
struct KeyCase {
    const char* rule;
    const char* focus; // nullptr: the window itself
    const char* shown; // a control the game shows, or nullptr
    std::uint16_t code;
    char character; // 0: the key types none
    Action action;
    std::vector<std::string> recorded;
    // Null means that the press must leave the focus where it was, and the test checks that too.
    const char* focusTo; // after a focus move
};

// GoogleTest finds this overload by the argument's type and prints the rule's name in a failure
// message; without it the struct would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.rule;
}

// GoogleTest builds a fresh fixture for each row, so no key press or recorded line carries over
// from one case to the next. The members are built in the order they are declared: the form needs
// the platform, and the session needs both the form and the view.
class KeyRules : public ::testing::TestWithParam<KeyCase> {
protected:
    StoryDir story;
    FakePlatform platform;
    TForm1 form{platform};
    // Its session pointer stays null here, so a sync is counted but does not make the session
    // follow the timers.
    VirtualView view;
    GameSession session{form, view};
};

TEST_P(KeyRules, ReachTheHandlersOfWhereTheFocusIs) {
    const KeyCase& c = GetParam();
    // Nothing shown but what the case shows.
    for (const layout::Control& row : layout::controls)
        row.core(form).Visible = false;
    // The result of find is used at once, so a name given in shown must be the name of a row in
    // layout::controls.
    if (c.shown) layout::find(c.shown)->core(form).Visible = true;
    // A null focus stands for the window itself, as in the table.
    const keyboard::Focus focus = c.focus ? layout::find(c.focus) : nullptr;
    // Tab and Enter count as typing a character, since '\t' and '\r' are not 0; the arrow rows
    // pass 0 and so press a key that types nothing.
    const keyboard::Press press{.code = c.code, .typesCharacter = c.character != 0};

    // The press reports in two ways: the outcome returns the action and the new focus, while the
    // events that reach the game arrive in view.recorded as script lines.
    const GameSession::KeyOutcome outcome = session.pressKey(focus, press, c.character);

    EXPECT_EQ(outcome.action, c.action);
    // The whole list is compared, so an extra, missing or swapped event fails. An empty list in
    // the table is a check of its own: the press must record nothing, as when Tab moves the focus
    // or Enter clicks a button.
    EXPECT_EQ(view.recorded, c.recorded);
    if (c.focusTo) {
        // Stops the test here when there is no target, because the next line reads through the
        // pointer.
        ASSERT_NE(outcome.focusTo, nullptr);
        EXPECT_EQ(outcome.focusTo->name, c.focusTo);
    } else {
        EXPECT_EQ(outcome.focusTo, nullptr);
    }
}

// The expected lines spell the codes of these two keys as numbers, "down 13" for Enter and "down
// 9" for Tab.
constexpr std::uint16_t enter = keys::namedKeyCode(keys::Named::Enter);
constexpr std::uint16_t tab = keys::namedKeyCode(keys::Named::Tab);

// The rule becomes the test's name, so it must be unique and hold only characters that GoogleTest
// accepts there, which is why it has no spaces. The rows pair up to show what the focus and the
// visible controls change: Tab gives "down 9" and "char #9" while nothing is shown, but records
// nothing and moves the focus once edtentername is visible. Enter gives "down 13" and "char Enter"
// on the window, yet is a plain click on btnshow.
INSTANTIATE_TEST_SUITE_P(, KeyRules,
                         ::testing::Values(KeyCase{"AnArrowOnTheWindowIsKeyDownOnly",
                                                   nullptr,
                                                   nullptr,
                                                   VK_UP,
                                                   0,
                                                   Action::WindowHandlers,
                                                   {"down 38"},
                                                   nullptr},
                                           KeyCase{"ALetterOnTheWindowIsKeyDownThenKeyPress",
                                                   nullptr,
                                                   nullptr,
                                                   65,
                                                   'a',
                                                   Action::WindowHandlers,
                                                   {"down 65", "char a"},
                                                   nullptr},
                                           KeyCase{"EnterOnTheWindowTypesACarriageReturn",
                                                   nullptr,
                                                   nullptr,
                                                   enter,
                                                   '\r',
                                                   Action::WindowHandlers,
                                                   {"down 13", "char Enter"},
                                                   nullptr},
                                           KeyCase{"TabWithNoControlShownTypesATab",
                                                   nullptr,
                                                   nullptr,
                                                   tab,
                                                   '\t',
                                                   Action::WindowHandlers,
                                                   {"down 9", "char #9"},
                                                   nullptr},
                                           KeyCase{"TabWithABoxShownFocusesIt",
                                                   nullptr,
                                                   "edtentername",
                                                   tab,
                                                   '\t',
                                                   Action::FocusNext,
                                                   {},
                                                   "edtentername"},
                                           KeyCase{"ACharacterInTheBoxGoesToItsHandlerFirst",
                                                   "edtentername",
                                                   "edtentername",
                                                   75,
                                                   'K',
                                                   Action::BoxHandlerThenBox,
                                                   {"type edtentername K"},
                                                   nullptr},
                                           KeyCase{"AnArrowInTheBoxIsTheBoxsAlone",
                                                   "edtentername",
                                                   "edtentername",
                                                   VK_LEFT,
                                                   0,
                                                   Action::Control,
                                                   {},
                                                   nullptr},
                                           KeyCase{"EnterOnAButtonClicksIt",
                                                   "btnshow",
                                                   "btnshow",
                                                   enter,
                                                   '\r',
                                                   Action::Click,
                                                   {},
                                                   nullptr}),
                         [](const auto& p) { return std::string(p.param.rule); });

} // namespace
} // namespace kelvarn::test
