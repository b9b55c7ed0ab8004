// The key codes the window's key-down handler gets: each key its US-keyboard code, and no key but
// the four arrows an arrow's code, whatever it types.
#include "view/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvarn {
namespace {

struct CharacterCase {
    char32_t character;
    bool keypad;
    std::uint16_t code;
};

TEST(KeyTable, EachCharacterGivesTheCodeOfItsKeyOnAUsKeyboard) {
    const CharacterCase cases[] = {
        // The characters whose codes in some toolkits are the arrows' codes.
        {'\'', false, 222},
        {'%', false, 53},
        {'&', false, 55},
        {'(', false, 57},
        // Letters and digits: the capital letter and the digit.
        {'a', false, 65},
        {'A', false, 65},
        {'z', false, 90},
        {'Z', false, 90},
        {'0', false, 48},
        {'9', false, 57},
        {' ', false, 32},
        // Shifted digits: the code of their digit key.
        {')', false, 48},
        {'!', false, 49},
        {'@', false, 50},
        {'#', false, 51},
        {'$', false, 52},
        {'^', false, 54},
        {'*', false, 56},
        // Punctuation, without and with Shift.
        {';', false, 186},
        {':', false, 186},
        {'=', false, 187},
        {'+', false, 187},
        {',', false, 188},
        {'<', false, 188},
        {'-', false, 189},
        {'_', false, 189},
        {'.', false, 190},
        {'>', false, 190},
        {'/', false, 191},
        {'?', false, 191},
        {'`', false, 192},
        {'~', false, 192},
        {'[', false, 219},
        {'{', false, 219},
        {'\\', false, 220},
        {'|', false, 220},
        {']', false, 221},
        {'}', false, 221},
        {'"', false, 222},
        // The keypad.
        {'0', true, 96},
        {'5', true, 101},
        {'9', true, 105},
        {'*', true, 106},
        {'+', true, 107},
        {'-', true, 109},
        {'.', true, 110},
        {'/', true, 111},
        // A character the keypad does not type comes from the main block.
        {',', true, 188},
        {'=', true, 187},
        // No key of a US keyboard types these.
        {U'\u00e9', false, 0},
        {U'\u20ac', false, 0},
        {U'\U0001f600', true, 0},
        {'\t', false, 0},
        {0x7f, false, 0},
        {0, false, 0},
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(keys::characterKeyCode(c.character, c.keypad), c.code)
            << "U+" << std::hex << static_cast<unsigned>(c.character)
            << (c.keypad ? " on the keypad" : "");
}

TEST(KeyTable, EveryPrintableCharacterHasAKeyAndNoneAnArrowsCode) {
    for (char32_t c = 0x20; c <= 0x7e; ++c) {
        for (const bool keypad : {false, true}) {
            const std::uint16_t code = keys::characterKeyCode(c, keypad);
            EXPECT_NE(code, 0) << static_cast<char>(c);
            EXPECT_FALSE(code >= 37 && code <= 40) << static_cast<char>(c) << " gives " << code;
        }
    }
}

struct NamedCase {
    std::string_view name;
    std::uint16_t code;
};

TEST(KeyTable, NamedKeysGiveTheirCodesAndOnlyTheArrowsWalk) {
    const NamedCase cases[] = {
        {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},  {"ArrowRight", VK_RIGHT},
        {"ArrowDown", VK_DOWN}, {"Backspace", 8},    {"Tab", 9},
        {"Enter", 13},          {"Shift", 16},       {"Escape", 27},
        {"PageUp", 33},         {"Home", 36},        {"Insert", 45},
        {"Delete", 46},         {"ContextMenu", 93}, {"F1", 112},
        {"F12", 123},           {"F24", 135},        {"NumLock", 144},
        {"ScrollLock", 145},    {"NoSuchKey", 0},    {"", 0},
    };
    for (const NamedCase& c : cases)
        EXPECT_EQ(keys::namedKeyCode(c.name), c.code) << c.name;

    int arrows = 0;
    for (const keys::NamedKey& k : keys::namedKeys) {
        EXPECT_EQ(keys::namedKeyCode(k.key), k.code) << k.name;
        if (k.code >= 37 && k.code <= 40) ++arrows;
    }
    EXPECT_EQ(arrows, 4);
}

} // namespace
} // namespace kelvarn
