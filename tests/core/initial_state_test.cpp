// The title screen: the window as it stands before the first key or click.
#include "core/form/form.h"
#include "fake_platform.h"
#include "form_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn {
namespace {

using formstate::snapshot;

// GoogleTest builds a new fixture object for each TEST_F, so every test below starts from a
// freshly constructed form and a key pressed in one cannot disturb another.
class TitleScreen : public ::testing::Test {
protected:
    // Must stay above `form`: members are built in declaration order and the form's constructor is
    // handed this object. Destruction runs in reverse, so the form goes first.
    FakePlatform fake;
    TForm1 form{fake};
};

// One expected row per control. The control is held by reference to its base type, so labels,
// memos and charts fit one table and the checks read the form's own object, not a sliced copy.
struct Placed {
    const char* name;
    const TControl& control;
    bool visible;
    int left;
    int top;
};

// The rows are written by hand, unlike the snapshot's table, so a new control is checked here only
// once it is given a row.
TEST_F(TitleScreen, EveryControlStandsAtItsPlaceAndOnlyFourLabelsShow) {
    const Placed placedAtStart[] = {
        {"Label1", form.Label1, true, 200, 16},
        {"labentername", form.labentername, false, 224, 192},
        {"Label3", form.Label3, false, 164, 8},
        {"labdecoding", form.labdecoding, true, 248, 312},
        {"labBegin", form.labBegin, true, 288, 424},
        {"labexpl", form.labexpl, true, 40, 400},
        {"Boston", form.Boston, false, 0, 0},
        {"Heli", form.Heli, false, 0, 8},
        {"Backgroundout", form.Backgroundout, false, 8, 0},
        {"Backgroundin", form.Backgroundin, false, 8, 0},
        {"player", form.player, false, 440, -8},
        {"Hacking", form.Hacking, false, 0, -16},
        {"MovinGuard1", form.MovinGuard1, false, 408, 0},
        {"MovinGuard2", form.MovinGuard2, false, 408, 0},
        {"edtentername", form.edtentername, false, 248, 216},
        {"Password", form.Password, false, 368, 312},
        {"Cube1", form.Cube1, false, 8, 352},
        {"Cube2", form.Cube2, false, 8, 376},
        {"Cube3", form.Cube3, false, 8, 400},
        {"Formula1", form.Formula1, false, 136, 352},
        {"Formula2", form.Formula2, false, 136, 376},
        {"Formula3", form.Formula3, false, 136, 400},
        {"Cube4", form.Cube4, false, 208, 352},
        {"Cube5", form.Cube5, false, 208, 376},
        {"Cube6", form.Cube6, false, 208, 400},
        {"Formula4", form.Formula4, false, 336, 352},
        {"Formula5", form.Formula5, false, 336, 376},
        {"Formula6", form.Formula6, false, 336, 400},
        {"PWD", form.PWD, false, 288, 424},
        {"btndecode", form.btndecode, false, 280, 184},
        {"btnshow", form.btnshow, false, 272, 32},
        {"btnAss", form.btnAss, false, 272, 352},
        {"btntake", form.btntake, false, 264, 232},
        {"btnagain", form.btnagain, false, 280, 150},
        {"getpassword", form.getpassword, false, 152, 424},
        {"MemoCoded", form.MemoCoded, false, 184, 56},
        {"Memotrans", form.Memotrans, false, 176, 208},
        {"Memcode", form.Memcode, false, 480, 72},
        {"Cubexpl", form.Cubexpl, false, 480, 8},
        {"Chart1", form.Chart1, false, 8, 88},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every misplaced control,
    // each by its name.
    for (const Placed& p : placedAtStart) {
        EXPECT_EQ(p.control.Visible, p.visible) << p.name;
        EXPECT_EQ(p.control.Left, p.left) << p.name;
        EXPECT_EQ(p.control.Top, p.top) << p.name;
    }
}

// Completes the placement test: of the four visible labels, two carry a caption and two are blank,
// so the screen shows two texts.
TEST_F(TitleScreen, OnlyKelvarnAndPressEnterShowText) {
    EXPECT_EQ(form.Label1.Caption, "Kelvarn");
    EXPECT_EQ(form.Label1.FontSize, 72);
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
    EXPECT_EQ(form.labBegin.FontSize, 10);
    // Shown from the start, but with nothing to show.
    EXPECT_EQ(form.labdecoding.Caption, "");
    EXPECT_EQ(form.labexpl.Caption, "");
    // This label and Label3 are hidden as well as blank, so making them visible without setting a
    // caption would still show no text.
    EXPECT_EQ(form.labentername.Caption, "");
    EXPECT_EQ(form.Label3.Caption, "");
}

TEST_F(TitleScreen, MovingPicturesStartWhereTheGameExpectsThem) {
    // The helicopter flies from Left 0; the player and both patrol pictures start here.
    EXPECT_EQ(form.Heli.Left, 0);
    EXPECT_EQ(form.Heli.Top, 8);
    // Not the 408,408 to which a spotted figure is sent back. Top -8 is also the upper edge of the
    // row the patrol watches, but the patrol pictures are hidden here and a hidden one sees
    // nothing.
    EXPECT_EQ(form.player.Left, 440);
    EXPECT_EQ(form.player.Top, -8);
    EXPECT_EQ(form.MovinGuard1.Left, 408);
    EXPECT_EQ(form.MovinGuard1.Top, 0);
    EXPECT_EQ(form.MovinGuard2.Left, 408);
    EXPECT_EQ(form.MovinGuard2.Top, 0);
}

// The intervals are already set while the timers are off, so code that only sets Enabled relies on
// the values checked here.
TEST_F(TitleScreen, TimersAreOffWithTheirIntervals) {
    EXPECT_FALSE(form.Timer1.Enabled);
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_FALSE(form.Timer3.Enabled);
    EXPECT_EQ(form.Timer1.Interval, 1);
    EXPECT_EQ(form.Timer2.Interval, 100);
    EXPECT_EQ(form.Timer3.Interval, 100);
}

TEST_F(TitleScreen, MemcodeHoldsItsEightLinesVerbatim) {
    // The comparison is exact: the blanks that end two of the lines count, and so does the empty
    // eighth line. The parentheses in the dash line matter too, as braces would make a
    // two-character string instead of 59 dashes.
    const std::vector<std::string> lines{
        "We analysed the codefield.",
        "You should see 3 columns with ",
        "numbers in a few seconds.",
        "Each column contains one number ",
        "of the code.",
        "See if you can find the right one!",
        std::string(59, '-'),
        "",
    };
    EXPECT_EQ(form.Memcode.Lines, lines);
    EXPECT_EQ(form.Memcode.Height, 305);
}

TEST_F(TitleScreen, CubexplHoldsItsThirtySixLinesVerbatim) {
    const std::vector<std::string> lines{
        "You have to find the password",
        "to get access to the data.",
        "The password is stored on this computer.",
        "But it is encrypted!!",
        "You have to decrypt the password.",
        "The password consists of 6 letters.",
        "Each letter is represented by a number.",
        "Each number is represented by a ",
        "different formula.",
        "You need the right numbers for each ",
        "formula to",
        "get the right password.",
        "Imagine a cube, this way it is easier to ",
        "decrypt the code.",
        "Each side of the cube, marked by a ",
        "different color, contains",
        "the numbers you need for a ",
        "corresponding formula.",
        "You have to decide which side to attach ",
        "to which formula.",
        "The formulas are also represented by a ",
        "color.",
        "Try to attach those colors of formula and ",
        "cube that in a way",
        "relate to each other.",
        "",
        "The colors of the cube are: ",
        "red, blue, yellow, pink, brown, and white.",
        "",
        "The colors of the formulas are:",
        "dark_orange, green, purple, orange,",
        "light_blue, and black.",
        "",
        "",
        "",
        "",
    };
    // Checks the list typed above, not the form. A line lost while editing it, most easily one of
    // the four empty ones at the end, stops the test here with a plain count.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(form.Cubexpl.Lines, lines);
    EXPECT_EQ(form.Cubexpl.Height, 441);
}

// No lines and one empty line are different states. `joined` writes the first as "0:" and the
// second as "1:[]", so a snapshot tells them apart as well.
TEST_F(TitleScreen, BriefingMemosStartWithTheirLinesAndHeights) {
    EXPECT_TRUE(form.MemoCoded.Lines.empty());
    EXPECT_EQ(form.MemoCoded.Height, 129);
    EXPECT_EQ(form.Memotrans.Lines, std::vector<std::string>{""});
    EXPECT_EQ(form.Memotrans.Height, 137);
}

TEST_F(TitleScreen, EditBoxesHoldTheirTextsAtStart) {
    struct Case {
        const char* name;
        // A pointer to member names the box without needing a form, so the table is plain data and
        // is applied to the fixture's form in the loop.
        const TEdit TForm1::*box;
        const char* text;
    };
    // The six Cube boxes start with real text, not blank, so code that reads one before the player
    // types gets the prompt. Their colours follow the order of the list in Cubexpl.
    const Case cases[] = {
        {"edtentername", &TForm1::edtentername, ""},
        {"Password", &TForm1::Password, ""},
        {"Cube1", &TForm1::Cube1, "Combine red with..."},
        {"Cube2", &TForm1::Cube2, "Combine blue with..."},
        {"Cube3", &TForm1::Cube3, "Combine yellow with..."},
        {"Cube4", &TForm1::Cube4, "Combine pink with..."},
        {"Cube5", &TForm1::Cube5, "Combine brown with..."},
        {"Cube6", &TForm1::Cube6, "Combine white with..."},
        {"Formula1", &TForm1::Formula1, ""},
        {"Formula2", &TForm1::Formula2, ""},
        {"Formula3", &TForm1::Formula3, ""},
        {"Formula4", &TForm1::Formula4, ""},
        {"Formula5", &TForm1::Formula5, ""},
        {"Formula6", &TForm1::Formula6, ""},
        {"PWD", &TForm1::PWD, ""},
    };
    // The outer parentheses are needed because `.` binds tighter than `.*`; without them `.Text`
    // would be applied to the pointer.
    for (const Case& c : cases)
        EXPECT_EQ((form.*(c.box)).Text, c.text) << c.name;
}

TEST_F(TitleScreen, ChartIsEmptyWithItsDefaultTitle) {
    EXPECT_TRUE(form.Chart1.View3D);
    // The title is a list of lines, here a single one, which a snapshot writes as "1:[TChart]".
    EXPECT_EQ(form.Chart1.Title, std::vector<std::string>{"TChart"});
    EXPECT_TRUE(form.Series1.Points.empty());
}

TEST_F(TitleScreen, GlobalsStartEmptyOrZero) {
    EXPECT_EQ(form.Codename, "");
    for (std::int32_t bar : form.CodefieldBars)
        EXPECT_EQ(bar, 0);
    for (const auto& line : form.CodedLines)
        EXPECT_EQ(line, "");
    for (const auto& line : form.TranslationLines)
        EXPECT_EQ(line, "");
    for (const auto& side : form.CubeNumbers)
        for (std::int32_t n : side)
            EXPECT_EQ(n, 0);
    EXPECT_EQ(form.PlanLine, "");
    // The list holds pointers so that the form's own file variables are examined, not copies.
    for (const TextFile* file :
         {&form.CodedFile, &form.TranslationFile, &form.BriefingFile, &form.Door1File,
          &form.Door2File, &form.PlanFile, &form.CubeFile}) {
        EXPECT_EQ(file->name(), "");
        // Has to be asked directly, because a snapshot records a file's name but leaves out
        // whether it is open.
        EXPECT_FALSE(file->isOpen());
    }
}

TEST_F(TitleScreen, ArrowKeysAndSpaceDoNothing) {
    const auto before = snapshot(form);
    // Compared after each key, not once at the end, since a step left followed by a step right
    // could cancel out and go unnoticed.
    for (std::uint16_t key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        form.FormKeyDown(key);
        EXPECT_EQ(snapshot(form), before) << "key " << key;
    }
    char space = ' ';
    form.FormKeyPress(space);
    // The character is read back because a VCL key-press handler can change it, for instance to
    // swallow the key.
    EXPECT_EQ(space, ' ');
    EXPECT_EQ(snapshot(form), before);
    // A snapshot covers only the form's values, so calls made to the platform, such as messages,
    // are checked separately.
    EXPECT_TRUE(fake.transcript().empty());
}

} // namespace
} // namespace kelvarn
