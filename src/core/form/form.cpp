/*
 * Puts the window into its title-screen state. The constructor sends each kind of control through
 * a small helper that sets place, visibility and text, then sets the timer intervals. No timer is
 * enabled here; the event handlers start them and change the controls from this state on.
 */
#include "core/form/form.h"

#include <initializer_list>

namespace kelvarn {

namespace {

void place(TControl& c, bool visible, int left, int top) {
    c.Visible = visible;
    c.Left = left;
    c.Top = top;
}

void place(TLabel& c, bool visible, int left, int top, std::string caption, int fontSize) {
    place(static_cast<TControl&>(c), visible, left, top);
    c.Caption = std::move(caption);
    c.FontSize = fontSize;
}

// Edit boxes have no visibility argument because all of them start hidden.
void place(TEdit& c, int left, int top, std::string text = {}) {
    place(static_cast<TControl&>(c), false, left, top);
    c.Text = std::move(text);
}

// Writes to Lines directly, so ClearCount stays 0, and appends, so the memo should be empty
// beforehand. It is a template to take both a braced list and the codefieldNote array.
template <class Lines> void placeMemo(TMemo& c, int left, int top, int height, const Lines& lines) {
    place(static_cast<TControl&>(c), false, left, top);
    c.Height = height;
    for (const char* line : lines)
        c.Lines.emplace_back(line);
}

// Needed beside the template because a braced list cannot be deduced as the type Lines.
void place(TMemo& c, int left, int top, int height, std::initializer_list<const char*> lines) {
    placeMemo(c, left, top, height, lines);
}

} // namespace

// Keeps a reference to the platform, which therefore has to outlive the form.
TForm1::TForm1(Platform& platform) : platform_(platform) {
    // Labels.
    place(Label1, true, 200, 16, "Kelvarn", 72);
    place(labentername, false, 224, 192, "", 12);
    place(Label3, false, 164, 8, "", 12);
    // Visible but empty, so nothing shows until btndecodeClick sets the caption.
    place(labdecoding, true, 248, 312, "", 12);
    place(labBegin, true, 288, 424, pressEnter, 10);
    // Also visible without text: Timer1Timer fills it during the flight, from position 10 on, and
    // hides it at 575.
    place(labexpl, true, 40, 400, "", 14);

    // Pictures.
    place(Boston, false, 0, 0);
    // The flight starts at Left 0 and ends at 580. With one pixel and a 20 ms pause per tick, it
    // takes at least 11.6 seconds, whatever the timer's shorter interval.
    place(Heli, false, 0, 8);
    place(Backgroundout, false, mapLeft, mapTop);
    place(Backgroundin, false, mapLeft, mapTop);
    place(player, false, 440, -8);
    place(Hacking, false, 0, -16);
    place(MovinGuard1, false, 408, 0);
    place(MovinGuard2, false, 408, 0);

    // Edit boxes.
    place(edtentername, 248, 216);
    place(Password, 368, 312);
    place(Cube1, 8, 352, "Combine red with...");
    place(Cube2, 8, 376, "Combine blue with...");
    place(Cube3, 8, 400, "Combine yellow with...");
    place(Formula1, 136, 352);
    place(Formula2, 136, 376);
    place(Formula3, 136, 400);
    place(Cube4, 208, 352, "Combine pink with...");
    place(Cube5, 208, 376, "Combine brown with...");
    place(Cube6, 208, 400, "Combine white with...");
    place(Formula4, 336, 352);
    place(Formula5, 336, 376);
    place(Formula6, 336, 400);
    place(PWD, 288, 424);

    // Buttons.
    place(btndecode, false, 280, 184);
    place(btnshow, false, 272, 32);
    place(btnAss, false, 272, 352);
    place(btntake, false, 264, 232);
    place(btnagain, false, 280, 150);
    place(getpassword, false, 152, 424);

    // Memos.
    place(MemoCoded, 184, 56, 129, {});
    // Starts with one blank line, unlike MemoCoded, which has none.
    place(Memotrans, 176, 208, 137, {""});
    // Holds the note from the start. code1 adds its lines below it, while code2 clears it and adds
    // the joined version from door2Header.
    placeMemo(Memcode, 480, 72, 305, codefieldNote);
    place(Cubexpl, 480, 8, 441,
          {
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
          });

    // The analysis chart.
    place(Chart1, false, 8, 88);
    // A starting state only: code2 switches to a flat chart and replaces the title before showing
    // it.
    Chart1.View3D = true;
    Chart1.Title = {"TChart"};

    // Timers.
    Timer1.Interval = 1;
    // Sets the pace only. Timer2 is first enabled when the flight arrives, and a failed door code
    // enables both this timer and Timer3.
    Timer2.Interval = 100;
    Timer3.Interval = 100;
}

} // namespace kelvarn
