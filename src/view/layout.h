// What the view needs to draw each control beyond what the game keeps: sizes, fonts, colours,
// tab order, button captions, pictures, and what a screen reader says for it. One row per
// control, in stacking order: first the labels and pictures that the window paints itself (later
// over earlier), then the controls with a window of their own (later over earlier, and all of
// them over every painted one). Which field of the window a row draws, and which handler its
// event calls, the window's own control table says: a row names its control there and keeps
// nothing else of it.
#pragma once

#include "core/form/control_table.h"
#include "core/form/form.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kelvarn::layout {

enum class Kind : std::uint8_t { Label, Picture, Edit, Button, Memo, Chart };

struct Colour {
    std::uint8_t r, g, b;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour green{0, 128, 0};

// Where the keys go: a ring of this colour around the control that has the focus, a gap away from
// it, or inside the edge of the client area when the window itself has the focus. Bright against
// the black window and against every control's own look (14.6:1 on black), so that the focused
// control stands out while the others keep their colours. The page draws the same ring; the
// desktop lays a black band as wide beside it (outside a control's ring, inside the window's),
// not seen on the black window, which keeps the ring apart from a light picture beneath.
inline constexpr Colour focusRing{0xff, 0xd2, 0x4a};
inline constexpr int focusRingWidth = 2;
inline constexpr int focusRingGap = 1;

// The window's font: "MS Sans Serif" 8 pt, a character height of 11 pixels.
inline constexpr std::string_view windowFont = "MS Sans Serif";
inline constexpr int windowFontPixels = 11;
inline constexpr std::string_view labelFont = "Arial";

// The row of the window's control table with this name. Evaluated while the layout table is
// compiled, so that a row naming no control of the window does not compile.
constexpr std::size_t controlTableIndex(std::string_view name) {
    for (std::size_t i = 0; i < controlTable.size(); ++i)
        if (controlTable[i].name == name) return i;
    throw std::logic_error("a layout row names no control of the window");
}

struct Control {
    std::string_view name;
    Kind kind = Kind::Label;
    std::size_t entryIndex = 0; // its control's row in the window's control table
    // Control size. Labels: the size while the caption is empty. Memos: the height is the
    // game's. The chart: its fixed size.
    int width = 0;
    int height = 0;
    std::string_view fontFamily = {};
    int fontPixels = 0; // labels: 0, the game keeps their size in points
    Colour text = black;
    Colour back = black;
    int tabOrder = -1;             // -1: not in the tab chain
    std::string_view caption = {}; // buttons
    int pictureWidth = 0;          // pictures: the size of the picture itself
    int pictureHeight = 0;
    // What a screen reader says. A button is named by its caption; a label by its caption while
    // it has one, by this name while it is empty.
    std::string_view accessibleName;
    std::string_view accessibleDescription;

    // The control's entry in the window's control table: its field and its event.
    constexpr const ControlEntry& entry() const { return controlTable[entryIndex]; }
    // The control in a live window.
    TControl& core(TForm1& form) const { return coreOf<TControl>(form); }
    const TControl& core(const TForm1& form) const { return coreOf<const TControl>(form); }

private:
    template <class Result, class Form> Result& coreOf(Form& form) const {
        return std::visit(
            [&form](auto member) -> Result& {
                auto& field = form.*member;
                if constexpr (std::is_base_of_v<TControl, std::remove_cvref_t<decltype(field)>>)
                    return field;
                else
                    throw std::logic_error("a layout row names a series or a timer");
            },
            entry().member);
    }
};

// The row builders of each kind: what a row does not say keeps the default above.
constexpr Control label(std::string_view name, int width, int height,
                        std::string_view accessibleName, std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Label,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .fontFamily = labelFont,
            .text = green,
            .accessibleName = accessibleName,
            .accessibleDescription = accessibleDescription};
}

constexpr Control picture(std::string_view name, int width, int height, int pictureWidth,
                          int pictureHeight, std::string_view accessibleName,
                          std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Picture,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .pictureWidth = pictureWidth,
            .pictureHeight = pictureHeight,
            .accessibleName = accessibleName,
            .accessibleDescription = accessibleDescription};
}

constexpr Control edit(std::string_view name, int width, int tabOrder,
                       std::string_view accessibleName, std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Edit,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = 21,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = green,
            .tabOrder = tabOrder,
            .accessibleName = accessibleName,
            .accessibleDescription = accessibleDescription};
}

// The codename box: white, with black text in the window's font.
constexpr Control whiteEdit(std::string_view name, int width, int tabOrder,
                            std::string_view accessibleName,
                            std::string_view accessibleDescription) {
    Control c = edit(name, width, tabOrder, accessibleName, accessibleDescription);
    c.text = black;
    c.back = white;
    return c;
}

constexpr Control button(std::string_view name, int width, int tabOrder, std::string_view caption,
                         std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Button,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = 25,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .tabOrder = tabOrder,
            .caption = caption,
            .accessibleName = caption,
            .accessibleDescription = accessibleDescription};
}

// A memo's height is the game's.
constexpr Control memo(std::string_view name, int width, int tabOrder,
                       std::string_view accessibleName, std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Memo,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = green,
            .tabOrder = tabOrder,
            .accessibleName = accessibleName,
            .accessibleDescription = accessibleDescription};
}

// The chart is named by its title once it shows bars, which its description then reads out.
constexpr Control chart(std::string_view name, int width, int height, int tabOrder,
                        std::string_view accessibleName, std::string_view accessibleDescription) {
    return {.name = name,
            .kind = Kind::Chart,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .text = green,
            .tabOrder = tabOrder,
            .accessibleName = accessibleName,
            .accessibleDescription = accessibleDescription};
}

inline constexpr auto controls = std::to_array<Control>({
    // Painted by the window, in this order.
    label("Label1", 298, 107, "Title", "The game's title, and the thank-you at the end"),
    label("labentername", 4, 18, "Codename prompt", "Asks for your codename"),
    label("Label3", 4, 18, "Briefing heading", "What the briefing shows"),
    label("labdecoding", 4, 18, "Decoding status", "Tells when the message is decoded"),
    label("labBegin", 69, 16, "Key hint",
          "The key that goes on: Enter, or Space on the hacking screen"),
    picture("Boston", 681, 449, 826, 450, "City at night",
            "A city skyline at night over dark water"),
    picture("Heli", 105, 49, 119, 49, "Helicopter", "A black helicopter flying over the city"),
    label("labexpl", 5, 22, "Flight caption", "What happens during the helicopter flight"),
    picture("Backgroundout", 665, 449, 826, 450, "Outdoor map",
            "The grounds seen from above: walls, watching guards, the entrance at the top and the "
            "drop zone at the bottom"),
    picture("Backgroundin", 673, 449, 826, 450, "Indoor map",
            "The building seen from above: walls, watching guards and the intelligence room at "
            "the top"),
    picture("player", 41, 41, 50, 50, "Your agent",
            "Your figure on the map; the arrow keys move it"),
    picture("Hacking", 481, 361, 480, 360, "Hacking screen",
            "A computer screen with a figure at a terminal and a box that asks for the password"),
    picture("MovinGuard1", 41, 41, 43, 43, "Patrolling guard",
            "A guard walking along the top of the map"),
    picture("MovinGuard2", 41, 41, 43, 43, "Patrolling guard",
            "A guard walking along the top of the map"),

    // Controls with a window of their own, in this order.
    whiteEdit("edtentername", 121, 0, "Codename", "Type your codename and press Enter"),
    button("btndecode", 75, 1, "Decode", "Shows the translation of the message"),
    button("btnshow", 89, 2, "Show Message", "Shows the intercepted message"),
    button("btnAss", 89, 3, "Your Assignment", "Shows your assignment"),
    button("btntake", 105, 4, "Take Assignment", "Starts the helicopter flight"),
    memo("MemoCoded", 273, 5, "Message",
         "The intercepted coded message, and later your assignment"),
    memo("Memotrans", 281, 6, "Translation", "The translation of the intercepted message"),
    button("btnagain", 75, 7, "Play again", "Starts a new game at the codename prompt"),
    memo("Memcode", 185, 8, "Codefield",
         "The numbers of the codefield, and at the end the enemy's plan"),
    memo("Cubexpl", 201, 9, "Cube puzzle",
         "How to find the password with the cube and the formulas"),
    edit("Password", 89, 10, "Password",
         "Type the six-letter password and press Enter; Space shows the puzzle"),
    edit("Cube1", 121, 11, "Red side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Cube2", 121, 12, "Blue side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Cube3", 121, 13, "Yellow side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Formula1", 65, 14, "Formula colour for red",
         "Type the formula colour that goes with red"),
    edit("Formula2", 65, 15, "Formula colour for blue",
         "Type the formula colour that goes with blue"),
    edit("Formula3", 65, 16, "Formula colour for yellow",
         "Type the formula colour that goes with yellow"),
    edit("Cube4", 121, 17, "Pink side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Cube5", 121, 18, "Brown side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Cube6", 121, 19, "White side of the cube",
         "The cube side whose formula colour goes in the box beside it"),
    edit("Formula4", 65, 20, "Formula colour for pink",
         "Type the formula colour that goes with pink"),
    edit("Formula5", 65, 21, "Formula colour for brown",
         "Type the formula colour that goes with brown"),
    edit("Formula6", 65, 22, "Formula colour for white",
         "Type the formula colour that goes with white"),
    button("getpassword", 105, 23, "Compute Password",
           "Computes the password from the colours you paired"),
    edit("PWD", 121, 24, "Computed password",
         "The password that Compute Password found, letter by letter"),
    chart("Chart1", 457, 281, 25, "Analysis chart", "How often each digit occurs in the codefield"),
});

// The kinds that the window paints itself, with no window of their own: labels and pictures.
constexpr bool isPainted(Kind kind) {
    return kind == Kind::Label || kind == Kind::Picture;
}

// The painted rows come first, as the table's comment says: a view keeps them apart from the
// windowed ones by their place in the table.
constexpr std::size_t paintedRows() {
    std::size_t n = 0;
    while (n < controls.size() && isPainted(controls[n].kind))
        ++n;
    for (std::size_t i = n; i < controls.size(); ++i)
        if (isPainted(controls[i].kind))
            throw std::logic_error("a painted row after a windowed one");
    return n;
}
static_assert(paintedRows() > 0);

// Where a row lies, from the back (1): labels and pictures are painted on the window in the
// table's order, and every control with a window of its own lies above all of them, in its order.
constexpr std::size_t stackingLevel(std::size_t row) {
    return (isPainted(controls[row].kind) ? 1 : 1 + controls.size()) + row;
}

// The row of the control with this name, or nullptr.
constexpr const Control* find(std::string_view name) {
    for (const Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

// The kind of control that the window's control table gives for a row of this kind.
constexpr ControlKind coreKind(Kind kind) {
    switch (kind) {
    case Kind::Label:
        return ControlKind::Label;
    case Kind::Picture:
        return ControlKind::Image;
    case Kind::Edit:
        return ControlKind::Edit;
    case Kind::Button:
        return ControlKind::Button;
    case Kind::Memo:
        return ControlKind::Memo;
    case Kind::Chart:
        return ControlKind::Chart;
    }
    return ControlKind::Timer;
}

// Whether the view draws a control of this kind (the chart's series and the timers it does not).
constexpr bool isDrawn(ControlKind kind) {
    return kind != ControlKind::BarSeries && kind != ControlKind::Timer;
}

// Every row draws a control of its own kind, every button has its click handler, and every
// control that the view draws has a row.
constexpr bool agreesWithTheControlTable() {
    for (const Control& c : controls) {
        if (c.entry().kind() != coreKind(c.kind)) return false;
        if (c.kind == Kind::Button && !std::holds_alternative<OnClick>(c.entry().event))
            return false;
    }
    for (std::size_t i = 0; i < controlTable.size(); ++i) {
        int rows = 0;
        for (const Control& c : controls)
            if (c.entryIndex == i) ++rows;
        if (rows != (isDrawn(controlTable[i].kind()) ? 1 : 0)) return false;
    }
    return true;
}
static_assert(agreesWithTheControlTable());

// A label's character height in pixels from its size in points, at 96 pixels per inch.
constexpr int labelPixels(int points) {
    return (points * 96 + 36) / 72;
}

static_assert(labelPixels(72) == 96 && labelPixels(14) == 19 && labelPixels(12) == 16 &&
              labelPixels(10) == 13);

// The window: title, what a screen reader says for it, outer position and client size.
inline constexpr std::string_view windowTitle = "Form1";
inline constexpr std::string_view windowAccessibleName = "Kelvarn";
inline constexpr std::string_view windowAccessibleDescription = "A spy adventure in one window";
// What a screen reader is told when an input box opens again straight after it was answered:
// the code was wrong, and the box asks once more.
inline constexpr std::string_view boxAgainText = "Wrong code. Try again.";
// What a screen reader is told when a box or button appears while the window itself has the
// focus and Tab goes to it: the game gives it no focus, and a player who does not see it would
// not know it is there. Followed by the control's name.
inline constexpr std::string_view tabHintText = "Press Tab for ";
inline constexpr int windowLeft = 189;
inline constexpr int windowTop = 105;
inline constexpr int clientWidth = 685;
inline constexpr int clientHeight = 449;

} // namespace kelvarn::layout
