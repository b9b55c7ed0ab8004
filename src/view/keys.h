// The virtual-key code that the window's key-down handler gets for a key: the code the key has
// on a US keyboard, or 0 for a key that has none. Keyed by what any toolkit can say about a key:
// the character it types on a US layout (a printable key, on the main block or on the keypad),
// or its name (Enter, Escape, the arrows, F1 to F24, ...). The names are those of the web's
// KeyboardEvent.key.
//
// Only the four arrow keys give the codes 37 to 40: those codes walk the figure on the maps.
#pragma once

#include "core/form/form.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvarn::keys {

// A key that types no character of its own.
enum class Named : std::uint8_t {
    Backspace,
    Tab,
    Clear,
    Enter,
    Shift,
    Control,
    Alt,
    AltGraph,
    Pause,
    CapsLock,
    Escape,
    PageUp,
    PageDown,
    End,
    Home,
    ArrowLeft,
    ArrowUp,
    ArrowRight,
    ArrowDown,
    Select,
    Print,
    Execute,
    PrintScreen,
    Insert,
    Delete,
    Help,
    MetaLeft,
    MetaRight,
    ContextMenu,
    Standby,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    NumLock,
    ScrollLock,
};

struct NamedKey {
    Named key;
    std::string_view name; // KeyboardEvent.key
    std::uint16_t code;
};

// In the order of Named.
inline constexpr auto namedKeys = std::to_array<NamedKey>({
    {Named::Backspace, "Backspace", 8},
    {Named::Tab, "Tab", 9},
    {Named::Clear, "Clear", 12},
    {Named::Enter, "Enter", 13},
    {Named::Shift, "Shift", 16},
    {Named::Control, "Control", 17},
    {Named::Alt, "Alt", 18},
    {Named::AltGraph, "AltGraph", 18},
    {Named::Pause, "Pause", 19},
    {Named::CapsLock, "CapsLock", 20},
    {Named::Escape, "Escape", 27},
    {Named::PageUp, "PageUp", 33},
    {Named::PageDown, "PageDown", 34},
    {Named::End, "End", 35},
    {Named::Home, "Home", 36},
    {Named::ArrowLeft, "ArrowLeft", VK_LEFT},
    {Named::ArrowUp, "ArrowUp", VK_UP},
    {Named::ArrowRight, "ArrowRight", VK_RIGHT},
    {Named::ArrowDown, "ArrowDown", VK_DOWN},
    {Named::Select, "Select", 41},
    {Named::Print, "Print", 42},
    {Named::Execute, "Execute", 43},
    {Named::PrintScreen, "PrintScreen", 44},
    {Named::Insert, "Insert", 45},
    {Named::Delete, "Delete", 46},
    {Named::Help, "Help", 47},
    {Named::MetaLeft, "Meta", 91},
    {Named::MetaRight, "Meta", 92},
    {Named::ContextMenu, "ContextMenu", 93},
    {Named::Standby, "Standby", 95},
    {Named::F1, "F1", 112},
    {Named::F2, "F2", 113},
    {Named::F3, "F3", 114},
    {Named::F4, "F4", 115},
    {Named::F5, "F5", 116},
    {Named::F6, "F6", 117},
    {Named::F7, "F7", 118},
    {Named::F8, "F8", 119},
    {Named::F9, "F9", 120},
    {Named::F10, "F10", 121},
    {Named::F11, "F11", 122},
    {Named::F12, "F12", 123},
    {Named::F13, "F13", 124},
    {Named::F14, "F14", 125},
    {Named::F15, "F15", 126},
    {Named::F16, "F16", 127},
    {Named::F17, "F17", 128},
    {Named::F18, "F18", 129},
    {Named::F19, "F19", 130},
    {Named::F20, "F20", 131},
    {Named::F21, "F21", 132},
    {Named::F22, "F22", 133},
    {Named::F23, "F23", 134},
    {Named::F24, "F24", 135},
    {Named::NumLock, "NumLock", 144},
    {Named::ScrollLock, "ScrollLock", 145},
});

// A printable key of the main block: the character it types, without and with Shift.
struct CharacterKey {
    char plain;
    char shifted;
    std::uint16_t code;
};

inline constexpr auto characterKeys = std::to_array<CharacterKey>({
    {' ', ' ', 32},   {'0', ')', 48},  {'1', '!', 49},   {'2', '@', 50},  {'3', '#', 51},
    {'4', '$', 52},   {'5', '%', 53},  {'6', '^', 54},   {'7', '&', 55},  {'8', '*', 56},
    {'9', '(', 57},   {'a', 'A', 65},  {'b', 'B', 66},   {'c', 'C', 67},  {'d', 'D', 68},
    {'e', 'E', 69},   {'f', 'F', 70},  {'g', 'G', 71},   {'h', 'H', 72},  {'i', 'I', 73},
    {'j', 'J', 74},   {'k', 'K', 75},  {'l', 'L', 76},   {'m', 'M', 77},  {'n', 'N', 78},
    {'o', 'O', 79},   {'p', 'P', 80},  {'q', 'Q', 81},   {'r', 'R', 82},  {'s', 'S', 83},
    {'t', 'T', 84},   {'u', 'U', 85},  {'v', 'V', 86},   {'w', 'W', 87},  {'x', 'X', 88},
    {'y', 'Y', 89},   {'z', 'Z', 90},  {';', ':', 186},  {'=', '+', 187}, {',', '<', 188},
    {'-', '_', 189},  {'.', '>', 190}, {'/', '?', 191},  {'`', '~', 192}, {'[', '{', 219},
    {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222},
});

// A printable key of the numeric keypad: the character it types.
struct KeypadKey {
    char character;
    std::uint16_t code;
};

inline constexpr auto keypadKeys = std::to_array<KeypadKey>({
    {'0', 96},
    {'1', 97},
    {'2', 98},
    {'3', 99},
    {'4', 100},
    {'5', 101},
    {'6', 102},
    {'7', 103},
    {'8', 104},
    {'9', 105},
    {'*', 106},
    {'+', 107},
    {'-', 109},
    {'.', 110},
    {'/', 111},
});

constexpr std::uint16_t namedKeyCode(Named key) {
    for (const NamedKey& k : namedKeys)
        if (k.key == key) return k.code;
    return 0;
}

// By KeyboardEvent.key; 0 for a name that is not in the table.
constexpr std::uint16_t namedKeyCode(std::string_view name) {
    for (const NamedKey& k : namedKeys)
        if (k.name == name) return k.code;
    return 0;
}

// The key that types `c` on a US layout: on the keypad when `keypad` says so and the keypad has
// it, on the main block otherwise. 0 for a character that no such key types.
constexpr std::uint16_t characterKeyCode(char32_t c, bool keypad = false) {
    if (keypad)
        for (const KeypadKey& k : keypadKeys)
            if (static_cast<char32_t>(k.character) == c) return k.code;
    for (const CharacterKey& k : characterKeys)
        if (static_cast<char32_t>(k.plain) == c || static_cast<char32_t>(k.shifted) == c)
            return k.code;
    return 0;
}

// The named keys that type a character, and the control character each types: what the
// window's and the boxes' key handlers get for them. Every other named key types nothing.
struct TypingKey {
    Named key;
    char character;
};
inline constexpr auto typingKeys = std::to_array<TypingKey>({
    {Named::Enter, '\r'},
    {Named::Backspace, '\b'},
    {Named::Escape, 27},
    {Named::Tab, '\t'},
});

// The character that the named key types (by KeyboardEvent.key), or 0.
constexpr char namedKeyCharacter(std::string_view name) {
    for (const TypingKey& k : typingKeys)
        if (namedKeys[static_cast<std::size_t>(k.key)].name == name) return k.character;
    return 0;
}

constexpr bool isArrowCode(std::uint16_t code) {
    return code == VK_LEFT || code == VK_UP || code == VK_RIGHT || code == VK_DOWN;
}

// The tables agree with themselves: the named keys in their enum's order, and no key but the
// four arrows with an arrow's code.
constexpr bool keyTablesAreSound() {
    for (std::size_t i = 0; i < namedKeys.size(); ++i) {
        const NamedKey& k = namedKeys[i];
        if (static_cast<std::size_t>(k.key) != i) return false;
        const bool arrow = k.key == Named::ArrowLeft || k.key == Named::ArrowUp ||
                           k.key == Named::ArrowRight || k.key == Named::ArrowDown;
        if (isArrowCode(k.code) != arrow) return false;
    }
    for (const CharacterKey& k : characterKeys)
        if (isArrowCode(k.code)) return false;
    for (const KeypadKey& k : keypadKeys)
        if (isArrowCode(k.code)) return false;
    return true;
}
static_assert(keyTablesAreSound());

} // namespace kelvarn::keys
