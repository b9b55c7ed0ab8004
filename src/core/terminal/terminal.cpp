// The hacking terminal: the cube puzzle, the password check and the ending.
#include "core/form/control_table.h"
#include "core/form/form.h"
#include "core/terminal/cipher.h"

namespace kelvarn {

namespace {

constexpr const char* terminalPassword = "MAGPIE";
constexpr const char* colourWarning =
    "You can only insert colors that belong to the formulas. Check your spelling!";
constexpr int planLines = 18;
constexpr int planPause = 250;
constexpr int finalPause = 20000;

// The boxes of the pairing table, box 1 first.
template <const char* Pairing::*box> constexpr std::array<TEdit TForm1::*, 6> boxesOf() {
    // Turns the table's names into member pointers in the table's order, so index k means the same
    // row in the boxes, the texts and the pairings.
    std::array<TEdit TForm1::*, 6> boxes{};
    for (std::size_t k = 0; k < pairings.size(); ++k)
        boxes[k] = controlNamed<TEdit>(pairings[k].*box);
    return boxes;
}
constexpr auto formulaBoxes = boxesOf<&Pairing::formulaBox>();
constexpr auto cubeBoxes = boxesOf<&Pairing::cubeBox>();

BoxTexts formulaTexts(const TForm1& form) {
    BoxTexts texts;
    for (std::size_t k = 0; k < formulaBoxes.size(); ++k)
        texts[k] = (form.*formulaBoxes[k]).Text;
    return texts;
}

// The platform's UpperCase: a to z only.
std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

void TForm1::getpasswordClick() {
    platform_.Randomize();
    Cubed();
    CheckCubeedits();
    PWD.Text.clear();
    // Settled before the loop: each Formula call reseeds the source that wrong colours draw from.
    const std::array<int, 6> numbers = formulaNumbers(formulaTexts(*this), platform_);
    // Carried across the boxes: a number of 0 leaves it alone, so after a 5 the letter 'E'
    // repeats, while in box 1 the starting 0 gives a space.
    std::int32_t value = 0;
    for (int number : numbers) {
        Formula(number, value);
        PWD.Text = PWD.Text + Character(value);
    }
}

void TForm1::Cubed() {
    Bind(CubeFile, "Cubenumbers.txt");
    // Closes a file still open from an earlier click, so reading starts at the first line again:
    // four lines for side 1, then four for side 2, up to 24. A line that is no integer, such as
    // the empty one past the end, raises ConvertError.
    Open(CubeFile);
    for (auto& side : CubeNumbers)
        for (auto& cell : side)
            cell = StrToInt(ReadLine(CubeFile));
}

void TForm1::CheckCubeedits() {
    // Only warns; getpasswordClick goes on computing. An accepted colour in the wrong box passes
    // here but gets a random number there.
    if (colourCheckFails(formulaTexts(*this))) platform_.ShowMessage(colourWarning);
}

void TForm1::Formula(int number, std::int32_t& value) {
    evaluateFormula(number, value, CubeNumbers, platform_);
}

char TForm1::Character(std::int32_t value) {
    return letterFor(value);
}

void TForm1::openPuzzle(char key) {
    if (key != ' ' || !spaceOpensPuzzle()) return;
    Cubexpl.Visible = true;
    labBegin.Visible = false;
    labBegin.Caption = pressEnter;
    for (auto box : formulaBoxes)
        (this->*box).Visible = true;
    for (auto box : cubeBoxes)
        (this->*box).Visible = true;
    PWD.Visible = true;
    getpassword.Visible = true;
}

void TForm1::PasswordKeyPress(char& key) {
    openPuzzle(key);
    if (key != '\r') return;
    // Letter case does not matter, but the whole text must match: a trailing space is denied.
    if (upperCase(Password.Text) != terminalPassword) {
        Password.Text = "access denied";
        return;
    }
    ending();
}

void TForm1::ending() {
    for (TControl* c : std::initializer_list<TControl*>{
             &Password, &PWD, &Cube1, &Cube2, &Cube3, &Cube4, &Cube5, &Cube6, &Formula1, &Formula2,
             &Formula3, &Formula4, &Formula5, &Formula6, &getpassword, &Cubexpl})
        c->Visible = false;
    Memcode.Visible = true;
    Bind(PlanFile, "theirplan.txt");
    Open(PlanFile);
    Memcode.Clear();
    // Past the end of a short file ReadLine gives empty strings, so the memo still gets 18 lines.
    // The pauses here add up to 18 * 250 = 4500, before the final 20000.
    for (int i = 0; i < planLines; ++i) {
        PlanLine = ReadLine(PlanFile);
        Memcode.Add(PlanLine);
        platform_.Sleep(planPause);
    }
    platform_.Sleep(finalPause);
    Hacking.Visible = false;
    btnagain.Visible = true;
    Memcode.Visible = false;
    Label1.Caption = "Thank you for playing kelvarn";
    Label1.FontSize = 14;
    Label1.Visible = true;
}

} // namespace kelvarn
