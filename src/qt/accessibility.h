// What a screen reader says for each control: a name and a description, in one table keyed by
// the control's name; and the accessibility of the labels and pictures, which the window paints
// itself and which have no widget of their own.
//
// The edit boxes, buttons and memos carry their name and description as widgets. The window's
// accessible interface lists the painted labels and pictures as children of its own after its
// widgets: a label is named by its caption (by the table while its caption is empty), a picture
// by what it shows. The chart is named by its title once it shows bars, and its description
// reads the bars out.
#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>

QT_BEGIN_NAMESPACE
class QAccessibleInterface;
class QWidget;
QT_END_NAMESPACE

namespace kelvarn {

class FormView;

namespace accessibility {

struct Text {
    std::string_view control; // the control's name; "Form1" is the window itself
    std::string_view name;
    std::string_view description;
};

inline constexpr std::array<Text, 41> texts{{
    {"Form1", "Kelvarn", "A spy adventure in one window"},

    // Labels: a label is named by its caption; these names stand while it is empty.
    {"Label1", "Title", "The game's title, and the thank-you at the end"},
    {"labentername", "Codename prompt", "Asks for your codename"},
    {"Label3", "Briefing heading", "What the briefing shows"},
    {"labdecoding", "Decoding status", "Tells when the message is decoded"},
    {"labBegin", "Key hint", "The key that goes on: Enter, or Space on the hacking screen"},
    {"labexpl", "Flight caption", "What happens during the helicopter flight"},

    // Pictures.
    {"Boston", "City at night", "A city skyline at night over dark water"},
    {"Heli", "Helicopter", "A black helicopter flying over the city"},
    {"Backgroundout", "Outdoor map",
     "The grounds seen from above: walls, watching guards, the entrance at the top and the drop "
     "zone at the bottom"},
    {"Backgroundin", "Indoor map",
     "The building seen from above: walls, watching guards and the intelligence room at the top"},
    {"player", "Your agent", "Your figure on the map; the arrow keys move it"},
    {"Hacking", "Hacking screen",
     "A computer screen with a figure at a terminal and a box that asks for the password"},
    {"MovinGuard1", "Patrolling guard", "A guard walking along the top of the map"},
    {"MovinGuard2", "Patrolling guard", "A guard walking along the top of the map"},

    // Edit boxes.
    {"edtentername", "Codename", "Type your codename and press Enter"},
    {"Password", "Password",
     "Type the six-letter password and press Enter; Space shows the puzzle"},
    {"Cube1", "Red side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Cube2", "Blue side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Cube3", "Yellow side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Formula1", "Formula colour for red", "Type the formula colour that goes with red"},
    {"Formula2", "Formula colour for blue", "Type the formula colour that goes with blue"},
    {"Formula3", "Formula colour for yellow", "Type the formula colour that goes with yellow"},
    {"Cube4", "Pink side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Cube5", "Brown side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Cube6", "White side of the cube",
     "The cube side whose formula colour goes in the box beside it"},
    {"Formula4", "Formula colour for pink", "Type the formula colour that goes with pink"},
    {"Formula5", "Formula colour for brown", "Type the formula colour that goes with brown"},
    {"Formula6", "Formula colour for white", "Type the formula colour that goes with white"},
    {"PWD", "Computed password", "The password that Compute Password found, letter by letter"},

    // Buttons: named by their captions.
    {"btndecode", "Decode", "Shows the translation of the message"},
    {"btnshow", "Show Message", "Shows the intercepted message"},
    {"btnAss", "Your Assignment", "Shows your assignment"},
    {"btntake", "Take Assignment", "Starts the helicopter flight"},
    {"btnagain", "Play again", "Starts a new game at the codename prompt"},
    {"getpassword", "Compute Password", "Computes the password from the colours you paired"},

    // Memos.
    {"MemoCoded", "Message", "The intercepted coded message, and later your assignment"},
    {"Memotrans", "Translation", "The translation of the intercepted message"},
    {"Memcode", "Codefield", "The numbers of the codefield, and at the end the enemy's plan"},
    {"Cubexpl", "Cube puzzle", "How to find the password with the cube and the formulas"},

    // The chart: named by its title once it shows bars.
    {"Chart1", "Analysis chart", "How often each digit occurs in the codefield"},
}};

// The entry of a control, or nullptr.
constexpr const Text* find(std::string_view control) {
    for (const Text& text : texts)
        if (text.control == control) return &text;
    return nullptr;
}

// Gives Qt the accessible interfaces of the window and of the chart. Idempotent; FormView calls
// it before it builds its controls.
void install();

// A windowed control's name and description from the table.
void describe(QWidget* widget, std::string_view control);

// Tells a screen reader that a painted label or picture was shown or hidden, or that a label's
// caption changed.
void paintedChanged(FormView& view, std::string_view control, bool visibilityChanged,
                    bool captionChanged);

// The painted control whose interface this is, or empty when it is none.
std::string_view paintedControl(const QAccessibleInterface* candidate);

} // namespace accessibility
} // namespace kelvarn
