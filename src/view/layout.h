// What the view needs to draw each control beyond what the game keeps: sizes, fonts, colours,
// tab order, button captions and pictures. One row per control, in stacking order: first the
// labels and pictures that the window paints itself (later over earlier), then the controls
// with a window of their own (later over earlier, and all of them over every painted one).
// Which field of the window a row draws, and which handler its event calls, the window's own
// control table says: a row names its control there and keeps nothing else of it.
#pragma once

#include "app/control_table.h"
#include "app/form.h"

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
    Kind kind;
    std::size_t entryIndex; // its control's row in the window's control table
    // Control size. Labels: the size while the caption is empty. Memos: the height is the
    // game's. The chart: its fixed size.
    int width;
    int height;
    std::string_view fontFamily;
    int fontPixels; // labels: 0, the game keeps their size in points
    Colour text;
    Colour back;
    int tabOrder;             // -1: not in the tab chain
    std::string_view caption; // buttons
    int pictureWidth;         // pictures: the size of the picture itself
    int pictureHeight;

    // The control's entry in the window's control table: its field and its event.
    constexpr const ControlEntry& entry() const { return controlTable[entryIndex]; }
    // The control in a live window.
    TControl& core(TForm1& form) const {
        return std::visit(
            [&form](auto member) -> TControl& {
                auto& field = form.*member;
                if constexpr (std::is_base_of_v<TControl, std::remove_reference_t<decltype(field)>>)
                    return field;
                else
                    throw std::logic_error("a layout row names a series or a timer");
            },
            entry().member);
    }
};

constexpr Control label(std::string_view name, int width, int height) {
    return {.name = name,
            .kind = Kind::Label,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .fontFamily = labelFont,
            .fontPixels = 0,
            .text = green,
            .back = black,
            .tabOrder = -1,
            .caption = {},
            .pictureWidth = 0,
            .pictureHeight = 0};
}

constexpr Control picture(std::string_view name, int width, int height, int pictureWidth,
                          int pictureHeight) {
    return {.name = name,
            .kind = Kind::Picture,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .fontFamily = {},
            .fontPixels = 0,
            .text = black,
            .back = black,
            .tabOrder = -1,
            .caption = {},
            .pictureWidth = pictureWidth,
            .pictureHeight = pictureHeight};
}

constexpr Control edit(std::string_view name, int width, int tabOrder) {
    return {.name = name,
            .kind = Kind::Edit,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = 21,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = green,
            .back = black,
            .tabOrder = tabOrder,
            .caption = {},
            .pictureWidth = 0,
            .pictureHeight = 0};
}

// The codename box: white, with black text in the window's font.
constexpr Control whiteEdit(std::string_view name, int width, int tabOrder) {
    Control c = edit(name, width, tabOrder);
    c.text = black;
    c.back = white;
    return c;
}

constexpr Control button(std::string_view name, int width, int tabOrder, std::string_view caption) {
    return {.name = name,
            .kind = Kind::Button,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = 25,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = black,
            .back = black,
            .tabOrder = tabOrder,
            .caption = caption,
            .pictureWidth = 0,
            .pictureHeight = 0};
}

// A memo's height is the game's.
constexpr Control memo(std::string_view name, int width, int tabOrder) {
    return {.name = name,
            .kind = Kind::Memo,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = 0,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = green,
            .back = black,
            .tabOrder = tabOrder,
            .caption = {},
            .pictureWidth = 0,
            .pictureHeight = 0};
}

constexpr Control chart(std::string_view name, int width, int height, int tabOrder) {
    return {.name = name,
            .kind = Kind::Chart,
            .entryIndex = controlTableIndex(name),
            .width = width,
            .height = height,
            .fontFamily = {},
            .fontPixels = 0,
            .text = green,
            .back = black,
            .tabOrder = tabOrder,
            .caption = {},
            .pictureWidth = 0,
            .pictureHeight = 0};
}

inline constexpr std::array<Control, 40> controls{{
    // Painted by the window, in this order.
    label("Label1", 298, 107),
    label("labentername", 4, 18),
    label("Label3", 4, 18),
    label("labdecoding", 4, 18),
    label("labBegin", 69, 16),
    picture("Boston", 681, 449, 826, 450),
    picture("Heli", 105, 49, 119, 49),
    label("labexpl", 5, 22),
    picture("Backgroundout", 665, 449, 826, 450),
    picture("Backgroundin", 673, 449, 826, 450),
    picture("player", 41, 41, 50, 50),
    picture("Hacking", 481, 361, 480, 360),
    picture("MovinGuard1", 41, 41, 43, 43),
    picture("MovinGuard2", 41, 41, 43, 43),

    // Controls with a window of their own, in this order.
    whiteEdit("edtentername", 121, 0),
    button("btndecode", 75, 1, "Decode"),
    button("btnshow", 89, 2, "Show Message"),
    button("btnAss", 89, 3, "Your Assignment"),
    button("btntake", 105, 4, "Take Assignment"),
    memo("MemoCoded", 273, 5),
    memo("Memotrans", 281, 6),
    button("btnagain", 75, 7, "Play again"),
    memo("Memcode", 185, 8),
    memo("Cubexpl", 201, 9),
    edit("Password", 89, 10),
    edit("Cube1", 121, 11),
    edit("Cube2", 121, 12),
    edit("Cube3", 121, 13),
    edit("Formula1", 65, 14),
    edit("Formula2", 65, 15),
    edit("Formula3", 65, 16),
    edit("Cube4", 121, 17),
    edit("Cube5", 121, 18),
    edit("Cube6", 121, 19),
    edit("Formula4", 65, 20),
    edit("Formula5", 65, 21),
    edit("Formula6", 65, 22),
    button("getpassword", 105, 23, "Compute Password"),
    edit("PWD", 121, 24),
    chart("Chart1", 457, 281, 25),
}};

constexpr bool isPainted(Kind kind) {
    return kind == Kind::Label || kind == Kind::Picture;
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

// The window: title, outer position and client size.
inline constexpr std::string_view windowTitle = "Form1";
inline constexpr int windowLeft = 189;
inline constexpr int windowTop = 105;
inline constexpr int clientWidth = 685;
inline constexpr int clientHeight = 449;

} // namespace kelvarn::layout
