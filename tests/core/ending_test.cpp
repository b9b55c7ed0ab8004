// The hacking screen's keys and the ending: Space opens the puzzle while "Press Space" stands,
// Enter in the password box checks the password, and the right one reveals the plan and the
// thank-you caption.
#include "terminal_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn {
namespace {

using namespace terminal_fixtures;

// Three tests compare the whole text of Label1 with this, so a change of wording in the game must
// be repeated here.
const std::string thankYou = "Thank you for playing kelvarn";

std::vector<std::string> planLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("plan line " + std::to_string(i));
    return lines;
}

class HackingScreen : public ::testing::Test {
protected:
    // The memo is filled after the screen is shown, so its two lines are what a test finds when
    // nothing has touched the memo since. The refusal and missing-plan tests rely on them to prove
    // that it was not cleared.
    HackingScreen() {
        showHackingScreen(form);
        // What door 2 left in the memo that the ending reuses.
        form.Memcode.Lines = {"codefield 11", "codefield 21"};
    }

    // Types a text into the password box as the window does: the box's key handler sees each
    // character first, then the character is typed (Enter types nothing).
    void typeIntoPassword(const std::string& text) {
        for (char c : text) {
            // The handler takes the key by reference and could change it, so it gets a copy and
            // the result is compared with the character that was sent.
            char key = c;
            form.PasswordKeyPress(key);
            EXPECT_EQ(key, c) << "the handler keeps the character";
            // The text grows only after the handler has run, so at Enter the box holds just the
            // characters before it: for " MAGPIE\r" the check sees " MAGPIE". Nothing is added
            // after Enter, which leaves the handler's own answer in the box intact.
            if (key != '\r') form.Password.Text += key;
        }
    }

    // Presses Enter on whatever Password.Text holds, so tests can set the text directly and no
    // earlier character passes through the handler. The result is empty when the handler ends
    // normally, and holds the error text, such as "File not found.", when it fails.
    std::optional<std::string> enterInPassword() {
        return run(platform, [&] {
            char key = '\r';
            form.PasswordKeyPress(key);
        });
    }

    StoryDir dir;
    // The form is built on this platform, so the platform has to be declared before it. Members
    // are destroyed in reverse order, so the form also goes first.
    FakePlatform platform;
    TForm1 form{platform};
};

// --- Space -------------------------------------------------------------------------------------

enum class SpaceFrom { Window, PasswordBox };

struct SpaceCase {
    const char* name;
    SpaceFrom from;
    // Whether the label is on screen when Space is pressed. Both values must give the same result,
    // because the caption alone decides and not the visibility.
    bool labBeginVisible;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const SpaceCase& c, std::ostream* os) {
    *os << c.name;
}

// HackingScreen already derives from Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class SpaceOnHackingScreen : public HackingScreen, public ::testing::WithParamInterface<SpaceCase> {
protected:
    void pressSpace() {
        char key = ' ';
        if (GetParam().from == SpaceFrom::Window)
            form.FormKeyPress(key);
        else
            form.PasswordKeyPress(key);
        EXPECT_EQ(key, ' ') << "the space goes on to its normal use";
    }
};

TEST_P(SpaceOnHackingScreen, OpensThePuzzleWhileCaptionIsPressSpace) {
    form.labBegin.Visible = GetParam().labBeginVisible;
    pressSpace();
    EXPECT_EQ(visibleControls(form), puzzleScreen);
    EXPECT_FALSE(form.labBegin.Visible);
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
    // An empty transcript shows that opening the puzzle neither paused nor reported an error.
    EXPECT_TRUE(platform.transcript().empty());

    // The caption now reads "Press Enter": a further Space does nothing.
    form.Cubexpl.Visible = false;
    // Cubexpl was hidden by hand just before, so it would come back into view if this second Space
    // opened the puzzle again.
    pressSpace();
    EXPECT_FALSE(form.Cubexpl.Visible);
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
}

TEST_P(SpaceOnHackingScreen, DoesNothingUnlessCaptionIsExactlyPressSpace) {
    // The captions differ from "Press Space" in case, in a space at either end, or altogether, so
    // a comparison that trimmed or ignored case would fail here. The empty caption must not match
    // either.
    for (const char* caption :
         {"Press Enter", "press space", "Press Space ", " Press Space", "Press space", ""}) {
        SCOPED_TRACE(std::string("caption '") + caption + "'");
        form.labBegin.Caption = caption;
        form.labBegin.Visible = GetParam().labBeginVisible;
        // Taken after the caption and visibility are set, so the list already includes or lacks
        // labBegin as the case demands and only the effect of the key is compared.
        const std::vector<std::string> before = visibleControls(form);
        pressSpace();
        EXPECT_EQ(visibleControls(form), before);
        EXPECT_EQ(form.labBegin.Caption, caption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Puzzle, SpaceOnHackingScreen,
    ::testing::Values(SpaceCase{"WindowLabelShown", SpaceFrom::Window, true},
                      SpaceCase{"WindowLabelHidden", SpaceFrom::Window, false},
                      SpaceCase{"PasswordBoxLabelShown", SpaceFrom::PasswordBox, true},
                      SpaceCase{"PasswordBoxLabelHidden", SpaceFrom::PasswordBox, false}),
    caseName<SpaceCase>);

TEST_F(HackingScreen, OtherCharactersDoNotOpenThePuzzle) {
    for (char c : {'a', '\t', '\x1b', '_'}) {
        char key = c;
        form.FormKeyPress(key);
        // The first handler had the key by reference, so it is set again before the second one
        // gets it.
        key = c;
        form.PasswordKeyPress(key);
    }
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"labBegin", "Hacking", "Password"}));
    EXPECT_EQ(form.labBegin.Caption, "Press Space");
}

TEST_F(HackingScreen, EnterOnWindowShowsThePromptYetSpaceStillOpensThePuzzle) {
    char key = '\r';
    form.FormKeyPress(key);
    // The codename prompt, whatever the phase; the caption stays, only hidden.
    EXPECT_EQ(visibleControls(form),
              (std::vector<std::string>{"edtentername", "labentername", "Hacking", "Password"}));
    // The prompt hides labBegin but leaves its caption alone. Since Space looks at the caption
    // only, the puzzle can still be opened while the prompt is up.
    EXPECT_EQ(form.labBegin.Caption, "Press Space");

    key = ' ';
    form.FormKeyPress(key);
    EXPECT_TRUE(form.Cubexpl.Visible);
    EXPECT_TRUE(form.getpassword.Visible);
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
}

TEST_F(HackingScreen, SpaceTypedIntoPasswordBoxOpensPuzzleAndSpoilsTheCheck) {
    dir.write("theirplan.txt", fileOf(planLines(18)));
    // The leading space does two things: it opens the puzzle and it is typed into the box. The
    // check then gets " MAGPIE", which is refused because spaces are not trimmed.
    typeIntoPassword(" MAGPIE\r");
    EXPECT_TRUE(form.Cubexpl.Visible); // the space opened the puzzle
    EXPECT_EQ(form.Password.Text, "access denied");
    // The ending pauses after each plan line, so no pause at all means it never began.
    EXPECT_EQ(platform.count("sleep "), 0);
}

// --- Enter in the password box -----------------------------------------------------------------

class PasswordAccepted : public HackingScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(PasswordAccepted, RunsTheEnding) {
    dir.write("theirplan.txt", fileOf(planLines(18)));
    form.Password.Text = GetParam();
    EXPECT_EQ(enterInPassword(), std::nullopt);
    EXPECT_EQ(form.Label1.Caption, thankYou);
    // labBegin is still there because no Space was pressed before the password. The ending does
    // not hide that label itself.
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Label1", "labBegin", "btnagain"}));
}

INSTANTIATE_TEST_SUITE_P(Password, PasswordAccepted,
                         ::testing::Values("MAGPIE", "magpie", "MaGpIe", "Magpie", "magpiE"));

// The parameter is a std::string because one value has a NUL after MAGPIE. As a const char* it
// would end at the NUL and become the right password.
class PasswordRefused : public HackingScreen, public ::testing::WithParamInterface<std::string> {};

TEST_P(PasswordRefused, AnswersAccessDeniedAndChangesNothingElse) {
    dir.write("theirplan.txt", fileOf(planLines(18)));
    char space = ' ';
    // With the puzzle open its controls are in the list taken next, so a refusal that hid even one
    // of them would be noticed.
    form.FormKeyPress(space); // the puzzle is open
    const std::vector<std::string> before = visibleControls(form);
    form.Password.Text = GetParam();

    EXPECT_EQ(enterInPassword(), std::nullopt);
    EXPECT_EQ(form.Password.Text, "access denied");
    EXPECT_EQ(visibleControls(form), before);
    EXPECT_EQ(form.Label1.Caption, "Kelvarn");
    EXPECT_EQ(form.Memcode.Lines, (std::vector<std::string>{"codefield 11", "codefield 21"}));
    EXPECT_TRUE(platform.transcript().empty());
}

// The values have blanks around or inside the word, a letter too many or too few, the word
// doubled, no text, and a trailing NUL. "access denied" is what the box holds after a refusal, so
// pressing Enter again at once is refused in the same way.
INSTANTIATE_TEST_SUITE_P(Password, PasswordRefused,
                         ::testing::Values(" MAGPIE", "MAGPIE ", " magpie ", "MAGPIE\t", "MAGPIEX",
                                           "XMAGPIE", "MAG PIE", "MAGPI", "MAGPIEMAGPIE", "",
                                           "access denied", std::string("MAGPIE\0", 7)));

// --- The ending --------------------------------------------------------------------------------

TEST_F(HackingScreen, EndingRevealsThePlanLineByLineThenThanksThePlayer) {
    std::vector<std::string> plan = planLines(19);
    dir.write("theirplan.txt", fileOf(plan));
    plan.pop_back(); // the 19th line is never read
    char space = ' ';
    form.FormKeyPress(space);
    form.Password.Text = "magpie";
    // Earlier handlers may already have cleared the memo, so the count is checked as a difference
    // from this value.
    const std::uint64_t clears = form.Memcode.ClearCount;

    const std::vector<std::string> revealScreen{"Memcode", "Hacking"};
    std::size_t shown = 0;
    platform.onEvent = [&](const std::string& event) {
        SCOPED_TRACE(event + " after " + std::to_string(shown) + " lines");
        EXPECT_EQ(visibleControls(form), revealScreen);
        EXPECT_EQ(form.Label1.Caption, "Kelvarn");
        if (event == "sleep 250") {
            ++shown;
            // Leaves the callback, though not the test, when there is a pause too many. Otherwise
            // the iterator and the index below would run past the end of plan.
            ASSERT_LE(shown, plan.size());
            // The line is on screen before its pause begins.
            EXPECT_EQ(form.Memcode.Lines,
                      std::vector<std::string>(plan.begin(),
                                               plan.begin() + static_cast<std::ptrdiff_t>(shown)));
            EXPECT_EQ(form.PlanLine, plan[shown - 1]);
        } else {
            EXPECT_EQ(event, "sleep 20000");
            EXPECT_EQ(shown, 18u);
            EXPECT_EQ(form.Memcode.Lines, plan);
        }
    };
    EXPECT_EQ(enterInPassword(), std::nullopt);
    // The callback refers to local variables of this test, while the platform lives on in the
    // fixture, so it must not stay installed.
    platform.onEvent = nullptr;

    std::vector<std::string> pauses(18, "sleep 250");
    pauses.push_back("sleep 20000");
    EXPECT_EQ(platform.transcript(), pauses);
    // The pauses add up to 24500: 18 times 250 for the lines, then 20000 with the whole plan on
    // screen.
    EXPECT_EQ(platform.clock(), 18 * 250 + 20000);
    EXPECT_EQ(form.Memcode.ClearCount, clears + 1);

    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Label1", "btnagain"}));
    EXPECT_EQ(form.Label1.Caption, thankYou);
    EXPECT_EQ(form.Label1.FontSize, 14);
    EXPECT_EQ(form.Label1.Left, 200); // only the caption and the size change
    EXPECT_EQ(form.Label1.Top, 16);
    EXPECT_EQ(form.Memcode.Lines, plan);
    EXPECT_EQ(form.PlanLine, "plan line 18");
    // An accepted password stays in the box. Only a refusal replaces it.
    EXPECT_EQ(form.Password.Text, "magpie");
}

TEST_F(HackingScreen, RightPasswordBeforeSpaceLeavesPressSpaceBesideTheThanks) {
    dir.write("theirplan.txt", fileOf(planLines(18)));
    form.Password.Text = "MAGPIE";
    EXPECT_EQ(enterInPassword(), std::nullopt);
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Label1", "labBegin", "btnagain"}));
    EXPECT_EQ(form.labBegin.Caption, "Press Space");
    EXPECT_EQ(form.Label1.Caption, thankYou);

    // Space on the window then shows the puzzle's controls beside the caption.
    char space = ' ';
    // The ending left the caption at "Press Space", so the key still works. The puzzle's controls
    // appear, while Hacking and Password stay hidden.
    form.FormKeyPress(space);
    EXPECT_EQ(
        visibleControls(form),
        (std::vector<std::string>{"Label1", "btnagain", "Cubexpl", "Cube1", "Cube2", "Cube3",
                                  "Formula1", "Formula2", "Formula3", "Cube4", "Cube5", "Cube6",
                                  "Formula4", "Formula5", "Formula6", "getpassword", "PWD"}));
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
}

TEST_F(HackingScreen, MissingPlanStopsTheEndingWithTheTerminalHidden) {
    char space = ' ';
    form.FormKeyPress(space);
    form.Password.Text = "MAGPIE";
    const std::uint64_t clears = form.Memcode.ClearCount;
    // A marker that no plan file here contains. If it is still there afterwards, no line was read
    // into PlanLine.
    form.PlanLine = "before";

    EXPECT_EQ(enterInPassword(), "File not found.");
    // The error is the only event, so the ending stopped before its first pause.
    EXPECT_EQ(platform.transcript(), (std::vector<std::string>{"error File not found."}));
    // The terminal is hidden and the memo shown with its former lines, not yet cleared.
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Memcode", "Hacking"}));
    EXPECT_EQ(form.Memcode.Lines, (std::vector<std::string>{"codefield 11", "codefield 21"}));
    EXPECT_EQ(form.Memcode.ClearCount, clears);
    EXPECT_EQ(form.Label1.Caption, "Kelvarn");
    EXPECT_EQ(form.PlanLine, "before");
}

TEST_F(HackingScreen, ShortPlanAddsEmptyLinesEachWithItsPause) {
    dir.write("theirplan.txt", fileOf(planLines(5)));
    form.Password.Text = "MAGPIE";
    EXPECT_EQ(enterInPassword(), std::nullopt);

    std::vector<std::string> expected = planLines(5);
    // Adds 13 empty strings to the five lines. The ending reads 18 lines whatever the file's
    // length, and a read past the end gives an empty one, which is why PlanLine ends up empty too.
    expected.resize(18);
    EXPECT_EQ(form.Memcode.Lines, expected);
    EXPECT_EQ(form.PlanLine, "");
    EXPECT_EQ(platform.count("sleep 250"), 18);
    EXPECT_EQ(platform.clock(), 18 * 250 + 20000);
    EXPECT_EQ(form.Label1.Caption, thankYou);
}

} // namespace
} // namespace kelvarn
