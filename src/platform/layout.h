// What the view needs to draw each control beyond what the game keeps: sizes, fonts, colours,
// tab order, button captions and pictures. One row per control, in stacking order: first the
// labels and pictures that the window paints itself (later over earlier), then the controls
// with a window of their own (later over earlier, and all of them over every painted one).
#pragma once

#include "app/form.h"

#include <array>
#include <cstdint>
#include <string_view>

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

struct Control {
    std::string_view name;
    Kind kind;
    TControl& (*core)(TForm1&);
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
    void (TForm1::*onClick)() = nullptr;         // buttons
    void (TForm1::*onKeyPress)(char&) = nullptr; // edit boxes with a key handler
};

template <auto Member> constexpr TControl& member(TForm1& form) {
    return form.*Member;
}

constexpr Control label(std::string_view name, TControl& (*core)(TForm1&), int width, int height) {
    return {.name = name,
            .kind = Kind::Label,
            .core = core,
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

constexpr Control picture(std::string_view name, TControl& (*core)(TForm1&), int width, int height,
                          int pictureWidth, int pictureHeight) {
    return {.name = name,
            .kind = Kind::Picture,
            .core = core,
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

constexpr Control edit(std::string_view name, TControl& (*core)(TForm1&), int width, int tabOrder,
                       void (TForm1::*onKeyPress)(char&) = nullptr) {
    return {.name = name,
            .kind = Kind::Edit,
            .core = core,
            .width = width,
            .height = 21,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = green,
            .back = black,
            .tabOrder = tabOrder,
            .caption = {},
            .pictureWidth = 0,
            .pictureHeight = 0,
            .onClick = nullptr,
            .onKeyPress = onKeyPress};
}

// The codename box: white, with black text in the window's font.
constexpr Control whiteEdit(std::string_view name, TControl& (*core)(TForm1&), int width,
                            int tabOrder, void (TForm1::*onKeyPress)(char&)) {
    Control c = edit(name, core, width, tabOrder, onKeyPress);
    c.text = black;
    c.back = white;
    return c;
}

constexpr Control button(std::string_view name, TControl& (*core)(TForm1&), int width, int tabOrder,
                         std::string_view caption, void (TForm1::*onClick)()) {
    return {.name = name,
            .kind = Kind::Button,
            .core = core,
            .width = width,
            .height = 25,
            .fontFamily = windowFont,
            .fontPixels = windowFontPixels,
            .text = black,
            .back = black,
            .tabOrder = tabOrder,
            .caption = caption,
            .pictureWidth = 0,
            .pictureHeight = 0,
            .onClick = onClick,
            .onKeyPress = nullptr};
}

// A memo's height is the game's.
constexpr Control memo(std::string_view name, TControl& (*core)(TForm1&), int width, int tabOrder) {
    return {.name = name,
            .kind = Kind::Memo,
            .core = core,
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

constexpr Control chart(std::string_view name, TControl& (*core)(TForm1&), int width, int height,
                        int tabOrder) {
    return {.name = name,
            .kind = Kind::Chart,
            .core = core,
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
    label("Label1", member<&TForm1::Label1>, 298, 107),
    label("labentername", member<&TForm1::labentername>, 4, 18),
    label("Label3", member<&TForm1::Label3>, 4, 18),
    label("labdecoding", member<&TForm1::labdecoding>, 4, 18),
    label("labBegin", member<&TForm1::labBegin>, 69, 16),
    picture("Boston", member<&TForm1::Boston>, 681, 449, 826, 450),
    picture("Heli", member<&TForm1::Heli>, 105, 49, 119, 49),
    label("labexpl", member<&TForm1::labexpl>, 5, 22),
    picture("Backgroundout", member<&TForm1::Backgroundout>, 665, 449, 826, 450),
    picture("Backgroundin", member<&TForm1::Backgroundin>, 673, 449, 826, 450),
    picture("player", member<&TForm1::player>, 41, 41, 50, 50),
    picture("Hacking", member<&TForm1::Hacking>, 481, 361, 480, 360),
    picture("MovinGuard1", member<&TForm1::MovinGuard1>, 41, 41, 43, 43),
    picture("MovinGuard2", member<&TForm1::MovinGuard2>, 41, 41, 43, 43),

    // Controls with a window of their own, in this order.
    whiteEdit("edtentername", member<&TForm1::edtentername>, 121, 0, &TForm1::edtenternameKeyPress),
    button("btndecode", member<&TForm1::btndecode>, 75, 1, "Decode", &TForm1::btndecodeClick),
    button("btnshow", member<&TForm1::btnshow>, 89, 2, "Show Message", &TForm1::btnshowClick),
    button("btnAss", member<&TForm1::btnAss>, 89, 3, "Your Assignment", &TForm1::btnAssClick),
    button("btntake", member<&TForm1::btntake>, 105, 4, "Take Assignment", &TForm1::btntakeClick),
    memo("MemoCoded", member<&TForm1::MemoCoded>, 273, 5),
    memo("Memotrans", member<&TForm1::Memotrans>, 281, 6),
    button("btnagain", member<&TForm1::btnagain>, 75, 7, "Play again", &TForm1::btnagainClick),
    memo("Memcode", member<&TForm1::Memcode>, 185, 8),
    memo("Cubexpl", member<&TForm1::Cubexpl>, 201, 9),
    edit("Password", member<&TForm1::Password>, 89, 10, &TForm1::PasswordKeyPress),
    edit("Cube1", member<&TForm1::Cube1>, 121, 11),
    edit("Cube2", member<&TForm1::Cube2>, 121, 12),
    edit("Cube3", member<&TForm1::Cube3>, 121, 13),
    edit("Formula1", member<&TForm1::Formula1>, 65, 14),
    edit("Formula2", member<&TForm1::Formula2>, 65, 15),
    edit("Formula3", member<&TForm1::Formula3>, 65, 16),
    edit("Cube4", member<&TForm1::Cube4>, 121, 17),
    edit("Cube5", member<&TForm1::Cube5>, 121, 18),
    edit("Cube6", member<&TForm1::Cube6>, 121, 19),
    edit("Formula4", member<&TForm1::Formula4>, 65, 20),
    edit("Formula5", member<&TForm1::Formula5>, 65, 21),
    edit("Formula6", member<&TForm1::Formula6>, 65, 22),
    button("getpassword", member<&TForm1::getpassword>, 105, 23, "Compute Password",
           &TForm1::getpasswordClick),
    edit("PWD", member<&TForm1::PWD>, 121, 24),
    chart("Chart1", member<&TForm1::Chart1>, 457, 281, 25),
}};

// The timers and the handlers of their ticks.
struct Timer {
    std::string_view name;
    TTimer TForm1::*core;
    void (TForm1::*onTimer)();
};

inline constexpr std::array<Timer, 3> timers{{
    {"Timer1", &TForm1::Timer1, &TForm1::Timer1Timer},
    {"Timer2", &TForm1::Timer2, &TForm1::Timer2Timer},
    {"Timer3", &TForm1::Timer3, &TForm1::Timer3Timer},
}};

constexpr bool isPainted(Kind kind) {
    return kind == Kind::Label || kind == Kind::Picture;
}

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
