// The title screen, and how keys reach the handlers: the window takes keys only while no control
// has the focus; a hidden control gives the focus back to the window; the edit boxes' handlers
// see each character before the box takes it in.
#include "view_fixture.h"

#include "qt/text.h"

#include <QMetaEnum>
#include <QPlainTextEdit>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvarn::test {
namespace {

using TitleScreen = ViewTest;

// Nothing is pressed first: the view is taken as the fixture leaves it. Controls with a widget are
// asked through view.control, those drawn on the window itself through view.painted.
TEST_F(TitleScreen, ShowsOnlyTheTitleAndPressEnterWithTheFocusOnTheWindow) {
    for (const layout::Control& c : layout::controls) {
        if (layout::isPainted(c.kind)) continue;
        EXPECT_FALSE(view.control(c.name)->isVisible()) << c.name;
    }
    // Only two labels show anything; the two empty ones show their own black rectangle.
    for (const char* name : {"Label1", "labBegin", "labdecoding", "labexpl"})
        EXPECT_TRUE(view.painted(name).visible) << name;
    for (const char* name : {"labentername", "Label3", "Boston", "Heli", "Backgroundout",
                             "Backgroundin", "player", "Hacking", "MovinGuard1", "MovinGuard2"})
        EXPECT_FALSE(view.painted(name).visible) << name;
    EXPECT_EQ(view.painted("Label1").caption, "Kelvarn");
    EXPECT_EQ(view.painted("labBegin").caption, "Press Enter");
    EXPECT_TRUE(windowHasFocus());
}

// Judges each pixel of the window once: under the focus ring it must look like the ring, elsewhere
// it must be black or green, and green must lie inside one of the two label rectangles.
TEST_F(TitleScreen, PaintsGreenTitleAndPressEnterOnBlackAndNothingElse) {
    const QRect title = view.painted("Label1").rect;
    const QRect begin = view.painted("labBegin").rect;
    // "Kelvarn" in 96-pixel letters sizes the label to its caption from its corner.
    EXPECT_EQ(title.topLeft(), QPoint(200, 16));
    // Letter shapes differ a little from one font installation to another, so the size has some
    // play, 318 to 334 wide and 105 to 111 high, while the corner is exact.
    EXPECT_NEAR(title.width(), 326, 8);
    EXPECT_NEAR(title.height(), 108, 3);
    EXPECT_EQ(begin.topLeft(), QPoint(288, 424));

    const QImage image = screen();
    ASSERT_EQ(image.size(), QSize(685, 449));
    int greenInTitle = 0, greenInBegin = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The window has the focus: its ring lies inside the edge.
            if (underFocusRing(view, x, y)) {
                // ASSERT ends the test at the first wrong pixel; with EXPECT a wrongly coloured
                // window could report a failure for each of its 307565 pixels.
                ASSERT_TRUE(isFocusRing(pixel)) << x << "," << y;
                continue;
            }
            if (isBlack(pixel)) continue;
            // Black is already passed over, so no red and no blue leaves green of some strength:
            // the softened edges of the letters count as well as their bright middles.
            const bool green = qRed(pixel) == 0 && qBlue(pixel) == 0;
            ASSERT_TRUE(green) << x << "," << y;
            if (title.contains(x, y))
                ++greenInTitle;
            else if (begin.contains(x, y))
                ++greenInBegin;
            else
                ADD_FAILURE() << "painted outside the two labels at " << x << "," << y;
        }
    }
    // An all-black window with its ring would pass the loop above, so these counts show that both
    // captions were drawn.
    EXPECT_GT(greenInTitle, 2000);
    EXPECT_GT(greenInBegin, 50);
}

// Compares the fixture's snapshot before and after the keys, so a change shows wherever the
// snapshot records it and not just in the figure's position.
TEST_F(TitleScreen, ArrowsAndSpaceChangeNothing) {
    const std::string before = snapshot();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space})
        key(k);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(windowHasFocus());
}

TEST_F(TitleScreen, WindowIsForm1WithTheClientAreaOfTheGame) {
    EXPECT_EQ(view.windowTitle(), "Form1");
    EXPECT_EQ(view.size(), QSize(685, 449));
    EXPECT_EQ(view.pos(), QPoint(189, 105));
}

// Shows one painted control and one with a widget, since the two are placed in different ways, and
// compares both after the window grows from 685 x 449 to 900 x 700.
TEST_F(TitleScreen, ResizingMovesAndScalesNothing) {
    form.player.Visible = true;
    form.edtentername.Visible = true;
    view.sync();
    const QRect player = view.painted("player").rect;
    const QRect box = view.control("edtentername")->geometry();
    view.resize(900, 700);
    QApplication::processEvents();
    // Synced again after the resize, so that a placement worked out from the window's new size
    // would show up in the comparison.
    view.sync();
    EXPECT_EQ(view.painted("player").rect, player);
    EXPECT_EQ(view.control("edtentername")->geometry(), box);
}

using Codename = ViewTest;

// Follows the focus along with the name: window, box, window. The order matters, as Tab can reach
// the box once the first Enter has shown it, and typed keys go to whatever has the focus.
TEST_F(Codename, EnterTabTypeAndEnterStoreTheCodenameAndGiveTheFocusBack) {
    key(Qt::Key_Return);
    EXPECT_TRUE(view.painted("labentername").visible);
    EXPECT_EQ(view.painted("labentername").caption, "Enter Your Codename");
    EXPECT_FALSE(view.painted("labBegin").visible);
    EXPECT_TRUE(edit("edtentername")->isVisible());
    EXPECT_TRUE(windowHasFocus()) << "showing a control takes no focus";

    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.control("edtentername"));

    type("Bond");
    // The form's text and the box's text are two copies that must agree after typing.
    EXPECT_EQ(form.edtentername.Text, "Bond");
    EXPECT_EQ(edit("edtentername")->text(), "Bond");

    key(Qt::Key_Return);
    EXPECT_EQ(form.Codename, "Bond");
    EXPECT_FALSE(edit("edtentername")->isVisible());
    // The Enter stays with the box: had it gone on to the window, the prompt would be back.
    EXPECT_FALSE(view.painted("labentername").visible);
    EXPECT_TRUE(button("btnshow")->isVisible());
    EXPECT_TRUE(windowHasFocus());

    // The window's own handlers get keys again.
    key(Qt::Key_Return);
    // The same key that stored the name now brings the prompt back, which shows that it reached
    // the window's handler.
    EXPECT_TRUE(view.painted("labentername").visible);
}

TEST_F(Codename, TypedTextIsKeptAsUtf8) {
    form.edtentername.Visible = true;
    view.sync();
    QTest::mouseClick(view.control("edtentername"), Qt::LeftButton);
    // Each event carries its own text, because a key code alone does not say that Z is a capital
    // and o a small letter, and the third character lies outside ASCII.
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_Z, QStringLiteral("Z"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_O, QStringLiteral("o"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_Ediaeresis, QStringLiteral("\u00eb"),
                        Qt::NoModifier);
    // The last character is one typed character but two bytes in the form, C3 AB, so the text is
    // four bytes long.
    EXPECT_EQ(form.edtentername.Text, "Zo\xc3\xab");
}

using TabOrder = ViewTest;

// A QPlainTextEdit takes Tab as text unless told otherwise, so the steps past the four memos also
// show that they let the key through to move the focus.
TEST_F(TabOrder, TabVisitsTheVisibleControlsInTheGamesOrder) {
    const char* order[] = {"edtentername", "btndecode", "btnshow",  "btnAss",      "btntake",
                           "MemoCoded",    "Memotrans", "btnagain", "Memcode",     "Cubexpl",
                           "Password",     "Cube1",     "Cube2",    "Cube3",       "Formula1",
                           "Formula2",     "Formula3",  "Cube4",    "Cube5",       "Cube6",
                           "Formula4",     "Formula5",  "Formula6", "getpassword", "PWD"};
    // All 25 stops have to be visible for the full round. Painted controls have no place in it,
    // and the chart is left hidden.
    for (const layout::Control& c : layout::controls)
        if (!layout::isPainted(c.kind) && c.kind != layout::Kind::Chart)
            c.core(form).Visible = true;
    view.sync();
    for (const char* name : order) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), view.control(name)) << name;
    }
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.control("edtentername")) << "round again";
}

// Two visible controls make a round of two, so the third Tab is back at the first. The controls
// that stand between them in the full order, such as btntake and MemoCoded, are hidden and passed
// over.
TEST_F(TabOrder, TabSkipsHiddenControls) {
    form.btnshow.Visible = true;
    form.Password.Visible = true;
    view.sync();
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.control("btnshow"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.control("Password"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.control("btnshow"));
}

using Buttons = ViewTest;

// The click would leave the focus on the button; it is the button's hiding that gives it back to
// the window. The arrows then prove it, each moving the figure one pixel, from 408 to 407.
TEST_F(Buttons, TakeAssignmentHidesItselfAndArrowsThenMoveThePlayer) {
    story.writeLines("explanation.txt", "line", 6);
    form.btntake.Visible = true;
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 408;
    view.sync();

    QTest::mouseClick(view.control("btntake"), Qt::LeftButton);
    EXPECT_FALSE(button("btntake")->isVisible());
    EXPECT_TRUE(windowHasFocus());
    key(Qt::Key_Left);
    EXPECT_EQ(form.player.Left, 407);
    key(Qt::Key_Up);
    EXPECT_EQ(form.player.Top, 407);
}

// Five lines in the file give five lines in the memo and five pauses, so the handler ran once: a
// second click from the same Enter would change the counts.
TEST_F(Buttons, EnterOnTheFocusedButtonClicksItAndStaysWithIt) {
    story.writeLines("coded.txt", "coded", 5);
    Bind(form.CodedFile, "coded.txt");
    form.btnshow.Visible = true;
    view.sync();
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view.control("btnshow"));

    key(Qt::Key_Return);
    EXPECT_EQ(form.MemoCoded.Lines.size(), 5u);
    EXPECT_EQ(platform.count("sleep 250"), 5);
    // On this screen an Enter that reaches the window shows labentername, so its staying hidden
    // tells that the button kept the key.
    EXPECT_FALSE(view.painted("labentername").visible) << "the Enter went on to the window";
}

// Qt hands a key that a widget ignores on to its parent, so a button that merely ignored the
// arrows would let the window move the figure. The set-up is one in which arrows sent to the
// window do move it.
TEST_F(Buttons, ArrowsOnAFocusedButtonDoNotReachTheWindow) {
    form.btnshow.Visible = true;
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 408;
    view.sync();
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view.control("btnshow"));
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        key(k);
    EXPECT_EQ(form.player.Left, 408);
    EXPECT_EQ(form.player.Top, 408);
}

using Memos = ViewTest;

// The same Left key is sent twice, with the memo focused and after it is hidden. The figure stays
// at 408 the first time and goes to 407 the second, so the focus alone makes the difference.
TEST_F(Memos, AClickedMemoTakesTheKeysUntilItIsHidden) {
    form.Memcode.Visible = true;
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 408;
    view.sync();

    // The click goes to the viewport, the inner widget that takes a text edit's mouse events, yet
    // the focus lands on the memo itself.
    QTest::mouseClick(memo("Memcode")->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), view.control("Memcode"));
    key(Qt::Key_Left);
    type("x");
    EXPECT_EQ(form.player.Left, 408);
    EXPECT_TRUE(memo("Memcode")->toPlainText().contains('x'));

    form.Memcode.Visible = false;
    view.sync();
    EXPECT_TRUE(windowHasFocus());
    key(Qt::Key_Left);
    EXPECT_EQ(form.player.Left, 407);
}

using KeyRepeat = ViewTest;

// Five presses without a release between them walk five pixels, from 408 to 403.
TEST_F(KeyRepeat, AHeldArrowWalksOnePixelPerRepeat) {
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 408;
    view.sync();
    for (int i = 0; i < 5; ++i) {
        // The last argument marks the event as an auto-repeat: false for the first press and true
        // for the four after it. QTest::keyClick would not do here, as it releases the key each
        // time.
        qt_handleKeyEvent(window(), QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
        QApplication::processEvents();
    }
    qt_handleKeyEvent(window(), QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(form.player.Top, 403);
}

// Puts up the hacking screen directly through the form, without playing up to it, so that each
// test starts with an empty password box and the focus on the window.
class HackingScreen : public ViewTest {
protected:
    void SetUp() override {
        // The base goes first, so that the settings below are made on a form and view it has
        // already prepared.
        ViewTest::SetUp();
        form.labBegin.Caption = "Press Space";
        form.labBegin.Visible = true;
        form.Hacking.Visible = true;
        form.Password.Visible = true;
        view.sync();
    }
};

// One key does two things: the handler opens the puzzle, and the character still arrives in the
// box afterwards. Opening the puzzle also hides labBegin and puts its caption back to the title
// screen's.
TEST_F(HackingScreen, SpaceInThePasswordBoxOpensThePuzzleAndIsTyped) {
    QTest::mouseClick(view.control("Password"), Qt::LeftButton);
    key(Qt::Key_Space);
    EXPECT_TRUE(memo("Cubexpl")->isVisible());
    EXPECT_TRUE(button("getpassword")->isVisible());
    EXPECT_FALSE(view.painted("labBegin").visible);
    EXPECT_EQ(view.painted("labBegin").caption, "Press Enter");
    EXPECT_EQ(form.Password.Text, " ");
}

TEST_F(HackingScreen, SpaceOnTheWindowOpensThePuzzle) {
    ASSERT_TRUE(windowHasFocus());
    key(Qt::Key_Space);
    EXPECT_TRUE(memo("Cubexpl")->isVisible());
    EXPECT_TRUE(edit("Formula6")->isVisible());
}

// One letter short of the password that is accepted. The answer replaces what was typed, in the
// box on the screen as well as in the form.
TEST_F(HackingScreen, AWrongPasswordIsAnsweredInTheBox) {
    QTest::mouseClick(view.control("Password"), Qt::LeftButton);
    type("magpi");
    key(Qt::Key_Return);
    EXPECT_EQ(edit("Password")->text(), "access denied");
    EXPECT_EQ(form.Password.Text, "access denied");
}

// Typed here with two capitals; the small-letter spelling runs the ending too, so case does not
// count.
TEST_F(HackingScreen, TheTypedPasswordAndEnterRunTheEnding) {
    story.writeLines("theirplan.txt", "plan", 18);
    QTest::mouseClick(view.control("Password"), Qt::LeftButton);
    type("MagPie");
    key(Qt::Key_Return);

    // One short pause for each of the 18 lines of the plan, then a single long one. The pauses are
    // counted from what the platform recorded.
    EXPECT_EQ(platform.count("sleep 250"), 18);
    EXPECT_EQ(platform.count("sleep 20000"), 1);
    EXPECT_FALSE(edit("Password")->isVisible());
    EXPECT_FALSE(view.painted("Hacking").visible);
    EXPECT_TRUE(button("btnagain")->isVisible());
    EXPECT_TRUE(view.painted("Label1").visible);
    EXPECT_EQ(view.painted("Label1").caption, "Thank you for playing kelvarn");
    // The label is the one that holds the title in 96-pixel letters, so the ending has to change
    // its font along with its caption.
    EXPECT_EQ(view.painted("Label1").font.pixelSize(), 19);
    EXPECT_TRUE(windowHasFocus());
}

struct KeyCase {
    Qt::Key key;
    std::uint16_t code;
};

// Qt numbers keys such as the arrows in a range of its own, far above 16 bits, so they need
// translating; letters and digits already have the code of their ASCII character. Return and the
// keypad's Enter are two keys in Qt but share 13.
TEST(VirtualKey, ArrowsAndCommonKeysHaveTheirWindowsCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Left, 37},   {Qt::Key_Up, 38},    {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Space, 32}, {Qt::Key_Escape, 27},
        {Qt::Key_A, 65},      {Qt::Key_5, 53},     {Qt::Key_F1, 112},   {Qt::Key_Tab, 9},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(virtualKey(c.key), c.code) << c.key;
}

// The codes of a US keyboard, for each character a key types without and with Shift: a letter
// the code of its capital, a digit and its shifted character the digit's code, punctuation the
// code of its key.
std::map<char, std::uint16_t> usKeyboardCodes() {
    std::map<char, std::uint16_t> codes{{' ', 32}};
    // Both cases of a letter get the capital's code: 'C' and 'c' are both 67. The small letter's
    // own value, 99, would be the keypad's 3.
    for (char c = 'A'; c <= 'Z'; ++c) {
        codes[c] = static_cast<std::uint16_t>(c);
        codes[static_cast<char>(c - 'A' + 'a')] = static_cast<std::uint16_t>(c);
    }
    // The place in the string is the digit: '%' stands at 5, so it shares code 53 with '5'.
    const std::string shiftedDigits = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
        const auto code = static_cast<std::uint16_t>('0' + i);
        codes[static_cast<char>('0' + i)] = code;
        codes[shiftedDigits[static_cast<std::size_t>(i)]] = code;
    }
    // Written out because these codes do not follow from the characters: ';' is 59 in ASCII but
    // its key is 186.
    const struct {
        char plain, shifted;
        std::uint16_t code;
    } punctuation[] = {{';', ':', 186},  {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189},
                       {'.', '>', 190},  {'/', '?', 191}, {'`', '~', 192}, {'[', '{', 219},
                       {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222}};
    for (const auto& p : punctuation) {
        codes[p.plain] = p.code;
        codes[p.shifted] = p.code;
    }
    // One space, 52 letters, 20 characters on the digit keys and 22 on the punctuation keys make
    // 95 entries, one for each printable ASCII character.
    return codes;
}

// What the keypad types, and its codes.
const std::map<char, std::uint16_t> keypadCodes{
    {'0', 96},  {'1', 97},  {'2', 98},  {'3', 99},  {'4', 100}, {'5', 101}, {'6', 102}, {'7', 103},
    {'8', 104}, {'9', 105}, {'*', 106}, {'+', 107}, {'-', 109}, {'.', 110}, {'/', 111}};

// Every key that Qt names.
std::vector<std::pair<int, std::string>> qtKeys() {
    // Read from Qt's own enum at run time, so that keys a newer Qt names are tested without a
    // change here. Names that share a value, as Key_Space and Key_Any do, are all listed.
    std::vector<std::pair<int, std::string>> all;
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    for (int i = 0; i < keys.keyCount(); ++i)
        all.emplace_back(keys.value(i), keys.key(i));
    return all;
}

// Checks each key three times: plain, from the keypad and with Shift. Shift must change nothing,
// because Qt has already put the shifted character into the key.
TEST(VirtualKey, EveryPrintableKeyGivesItsUsCodeWithAndWithoutTheKeypad) {
    const std::map<char, std::uint16_t> codes = usKeyboardCodes();
    // A set, so that a value with two names counts once in the total at the end.
    std::set<int> printable;
    for (const auto& [key, name] : qtKeys()) {
        if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde) continue;
        printable.insert(key);
        // Between space and tilde Qt's key values are the ASCII values, so the cast gives the
        // character.
        const char c = static_cast<char>(key);
        // Stops before codes.at below, which would throw for a character the table lacks.
        ASSERT_EQ(codes.count(c), 1u) << name;
        EXPECT_EQ(virtualKey(key), codes.at(c)) << name;
        const auto pad = keypadCodes.find(c);
        // With the keypad flag '5' becomes 101, while a key the keypad lacks keeps its usual code,
        // as 'A' keeps 65.
        EXPECT_EQ(virtualKey(key, Qt::KeypadModifier),
                  pad != keypadCodes.end() ? pad->second : codes.at(c))
            << name << " on the keypad";
        EXPECT_EQ(virtualKey(key, Qt::ShiftModifier), codes.at(c)) << "Shift+" << name;
    }
    // 95 printable characters less 26 small letters leave 69. Without this count the test would
    // also pass if the loop had looked at too few keys.
    EXPECT_EQ(printable.size(), std::size_t{0x7e - 0x20 + 1 - 26}) << "Qt names no small letters";
}

// Passing a key's value straight through would fail here: 37 to 40 are also the ASCII values of
// the percent sign, the ampersand, the apostrophe and the opening parenthesis.
TEST(VirtualKey, NoKeyButTheFourArrowsGivesAnArrowsCode) {
    const std::set<int> arrows{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    for (const auto& [key, name] : qtKeys()) {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier),
              Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            const std::uint16_t code = virtualKey(key, modifiers);
            // Comparing the two conditions tests both directions: an arrow must give a code from
            // 37 to 40, and any other key must not.
            EXPECT_EQ(code >= 37 && code <= 40, arrows.count(key) == 1)
                << name << " gives " << code << " with modifiers " << modifiers.toInt();
        }
    }
}

// The keypad flag alone does not decide: the same physical key comes from Qt as Key_7 or as
// Key_Home, giving 103 or 36. A key without a code gives 0, even where its Qt value would fit into
// 16 bits.
TEST(VirtualKey, KeypadAndNamedKeysHaveTheirCodes) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t code;
    } cases[] = {
        // The keypad with Num Lock on types; with it off its keys move and edit.
        {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Home, Qt::KeypadModifier, 36},
        {Qt::Key_Left, Qt::KeypadModifier, VK_LEFT},
        {Qt::Key_Down, Qt::KeypadModifier, VK_DOWN},
        {Qt::Key_Clear, Qt::KeypadModifier, 12},
        {Qt::Key_Insert, Qt::KeypadModifier, 45},
        {Qt::Key_Delete, Qt::KeypadModifier, 46},
        {Qt::Key_NumLock, Qt::NoModifier, 144},
        // Named keys.
        {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_Print, Qt::NoModifier, 44},
        {Qt::Key_Super_L, Qt::NoModifier, 91},
        {Qt::Key_Menu, Qt::NoModifier, 93},
        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_F24, Qt::NoModifier, 135},
        {Qt::Key_ScrollLock, Qt::NoModifier, 145},
        // Keys without a code.
        {Qt::Key_Ediaeresis, Qt::NoModifier, 0},
        {Qt::Key_division, Qt::NoModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
        {0, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKey(c.key, c.modifiers), c.code) << std::hex << c.key;
}

using Map = ViewTest;

// Tests through the window what the translation promises: a character mistaken for an arrow would
// walk the figure. Three presses each make a wrong step add up instead of passing as one pixel.
TEST_F(Map, KeysThatAreNotArrowsLeaveTheFigureWhereItStands) {
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 408;
    form.player.Top = 408;
    view.sync();

    // The apostrophe and Shift+5, Shift+7 and Shift+9 type the characters whose codes some
    // toolkits share with the arrows.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Apostrophe, Qt::NoModifier},   {Qt::Key_Percent, Qt::ShiftModifier},
        {Qt::Key_Ampersand, Qt::ShiftModifier}, {Qt::Key_ParenLeft, Qt::ShiftModifier},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier},  {Qt::Key_ParenRight, Qt::ShiftModifier}};
    for (const auto& [k, modifiers] : keys) {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window(), k, modifiers);
        EXPECT_EQ(form.player.Left, 408) << k;
        EXPECT_EQ(form.player.Top, 408) << k;
    }
    EXPECT_TRUE(windowHasFocus());
    // The platform recorded nothing either, so none of these keys set off a pause or a question.
    EXPECT_EQ(platform.transcript().size(), 0u);

    // The arrows, on the keypad too, still walk.
    key(Qt::Key_Left);
    // The figure is free to move from here, so its standing still above was not for want of room.
    EXPECT_EQ(form.player.Left, 407);
    QTest::keyClick(window(), Qt::Key_Up, Qt::KeypadModifier);
    EXPECT_EQ(form.player.Top, 407);
}

} // namespace
} // namespace kelvarn::test
