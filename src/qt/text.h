// The game's strings are 8-bit, read byte for byte from the story files; the screen shows them
// as UTF-8 where they are valid UTF-8 and as Latin-1 otherwise, and what the player types is
// kept as UTF-8.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace kelvarn {

QString toDisplay(const std::string& text);
std::string fromDisplay(const QString& text);

// The 8-bit character that a key handler gets for a typed text: its first character where it
// fits in Latin-1, '?' otherwise, and 0 when the key typed nothing.
char keyCharacter(const QString& text);

// The virtual-key code of a key, as the window's key-down handler gets it: its code on a US
// keyboard (view/keys.h), the keypad's own codes with the keypad modifier, 0 for a key that has
// none.
std::uint16_t virtualKey(int qtKey, Qt::KeyboardModifiers modifiers = {});

} // namespace kelvarn
