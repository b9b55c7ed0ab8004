// How keys reach the game, for every view: which control or the window itself gets a key and what
// it does there, where Tab moves the focus, and where the focus goes when the game hides the
// control that has it. The keyboard focus is on one control with a window of its own (an edit
// box, a button or a memo) or on the window itself. A view tracks the focus, asks these rules
// about each key, and carries the answer out with its own toolkit.
#pragma once

#include "core/form/control_table.h"
#include "core/form/form.h"
#include "view/keys.h"
#include "view/layout.h"

#include <cstdint>
#include <variant>

namespace kelvarn::keyboard {

// The control that has the keyboard focus (its layout row), or nullptr: the window itself. At
// start the window itself has it; no handler ever moves it.
using Focus = const layout::Control*;

// A key pressed, as far as the rules tell keys apart.
struct Press {
    std::uint16_t code = 0;    // its virtual-key code (keys.h)
    bool shift = false;        // Shift+Tab goes back
    bool controlOrAlt = false; // Tab with Control or Alt moves no focus
    bool typesCharacter = false;
};

enum class Action : std::uint8_t {
    // The window's own handlers: FormKeyDown gets the key's code, then FormKeyPress the
    // character, when the key types one. Only while the window itself has the focus; so the
    // arrow keys walk the figure on the maps while no control has the focus.
    WindowHandlers,
    // The box's key handler sees the character before the box takes it in, and never keeps it
    // from the box.
    BoxHandlerThenBox,
    // The control takes the key for itself (typing, the caret, a memo's text) and it goes no
    // further: not to the window, whose handlers get keys only while no control has the focus.
    Control,
    // The focused button is clicked: by Enter when it is pressed, by Space when it is let go.
    Click,
    // The focus moves on to the next visible control in tab order, or back to the one before.
    FocusNext,
    FocusPrevious,
};

// Whether a control of this kind can have the keyboard focus: the chart cannot.
constexpr bool takesFocus(layout::Kind kind) {
    return kind == layout::Kind::Edit || kind == layout::Kind::Button || kind == layout::Kind::Memo;
}

// Where the focus goes when it moves on from `from` (backwards: back): the next visible control
// in tab order, round again after the last; from the window itself, the first (the last).
// nullptr when no control that can take the focus is shown.
inline const layout::Control* nextFocus(const TForm1& form, Focus from, bool backwards) {
    const layout::Control* to = nullptr;
    const layout::Control* round = nullptr; // where the focus goes round again
    const auto before = [backwards](const layout::Control& a, const layout::Control& b) {
        return backwards ? a.tabOrder > b.tabOrder : a.tabOrder < b.tabOrder;
    };
    for (const layout::Control& c : layout::controls) {
        if (!takesFocus(c.kind) || c.tabOrder < 0 || !c.core(form).Visible) continue;
        if (!round || before(c, *round)) round = &c;
        if (from && !before(*from, c)) continue;
        if (!to || before(c, *to)) to = &c;
    }
    return to ? to : round;
}

// Where the focus is after the game has changed its controls: the control that has it keeps it
// while it is shown; hidden, it gives the focus back to the window itself, not to the next
// control in the tab chain.
inline Focus focusAfterChange(const TForm1& form, Focus focus) {
    return focus && focus->core(form).Visible ? focus : nullptr;
}

// What a key does while `focus` has the focus.
inline Action route(const TForm1& form, Focus focus, const Press& press) {
    const std::uint16_t tab = keys::namedKeyCode(keys::Named::Tab);
    if (press.code == tab && !press.controlOrAlt) {
        if (nextFocus(form, focus, press.shift))
            return press.shift ? Action::FocusPrevious : Action::FocusNext;
        // With no control shown, Tab is a key like any other.
        return focus ? Action::Control : Action::WindowHandlers;
    }
    if (!focus) return Action::WindowHandlers;
    switch (focus->kind) {
    case layout::Kind::Edit:
        if (press.typesCharacter && press.code != tab &&
            std::holds_alternative<OnKeyPress>(focus->entry().event))
            return Action::BoxHandlerThenBox;
        return Action::Control;
    case layout::Kind::Button:
        if (press.code == keys::namedKeyCode(keys::Named::Enter) ||
            press.code == keys::characterKeyCode(' '))
            return Action::Click;
        // The arrow keys move the focus from a button as Tab does: left and up back, right and
        // down on.
        if (press.code == VK_LEFT || press.code == VK_UP) return Action::FocusPrevious;
        if (press.code == VK_RIGHT || press.code == VK_DOWN) return Action::FocusNext;
        return Action::Control;
    case layout::Kind::Memo:
    case layout::Kind::Label:
    case layout::Kind::Picture:
    case layout::Kind::Chart:
        return Action::Control;
    }
    return Action::Control;
}

} // namespace kelvarn::keyboard
