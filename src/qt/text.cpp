/*
 * Converts text and key codes between Qt and the game. Outgoing text passes through
 * text::displayText before Qt decodes it, while incoming text is only encoded as UTF-8. A key
 * gives two separate values: keyCharacter works from the text it typed, virtualKey from Qt's key
 * code and the keypad modifier. None of the functions keeps state, so they can be called in any
 * order.
 */
#include "qt/text.h"

#include "view/game_text.h"
#include "view/keys.h"

#include <array>

namespace kelvarn {

QString toDisplay(const std::string& text) {
    // fromStdString decodes UTF-8, so the game's bytes cannot go to it directly: a lone Latin-1
    // byte such as 0xE9 would show as a replacement character.
    return QString::fromStdString(text::displayText(text));
}

std::string fromDisplay(const QString& text) {
    return text.toUtf8().toStdString();
}

char keyCharacter(const QString& text) {
    if (text.isEmpty()) return 0;
    // Only the first UTF-16 unit counts: U+00E9 gives the byte 0xE9, U+20AC gives '?', and so does
    // a character outside the basic plane, whose first unit is a surrogate.
    const char16_t c = text.front().unicode();
    if (c > 0xff) return '?';
    return static_cast<char>(static_cast<unsigned char>(c));
}

namespace {

struct QtNamedKey {
    int qt;
    keys::Named key;
};

// Qt's keys that type no character, by their names in the key table.
constexpr auto qtNamedKeys = std::to_array<QtNamedKey>({
    {Qt::Key_Backspace, keys::Named::Backspace},
    {Qt::Key_Tab, keys::Named::Tab},
    {Qt::Key_Backtab, keys::Named::Tab},
    {Qt::Key_Clear, keys::Named::Clear},
    {Qt::Key_Return, keys::Named::Enter},
    {Qt::Key_Enter, keys::Named::Enter},
    {Qt::Key_Shift, keys::Named::Shift},
    {Qt::Key_Control, keys::Named::Control},
    {Qt::Key_Alt, keys::Named::Alt},
    {Qt::Key_AltGr, keys::Named::AltGraph},
    {Qt::Key_Pause, keys::Named::Pause},
    {Qt::Key_CapsLock, keys::Named::CapsLock},
    {Qt::Key_Escape, keys::Named::Escape},
    {Qt::Key_PageUp, keys::Named::PageUp},
    {Qt::Key_PageDown, keys::Named::PageDown},
    {Qt::Key_End, keys::Named::End},
    {Qt::Key_Home, keys::Named::Home},
    {Qt::Key_Left, keys::Named::ArrowLeft},
    {Qt::Key_Up, keys::Named::ArrowUp},
    {Qt::Key_Right, keys::Named::ArrowRight},
    {Qt::Key_Down, keys::Named::ArrowDown},
    {Qt::Key_Select, keys::Named::Select},
    {Qt::Key_Printer, keys::Named::Print},
    {Qt::Key_Execute, keys::Named::Execute},
    {Qt::Key_Print, keys::Named::PrintScreen},
    {Qt::Key_SysReq, keys::Named::PrintScreen},
    {Qt::Key_Insert, keys::Named::Insert},
    {Qt::Key_Delete, keys::Named::Delete},
    {Qt::Key_Help, keys::Named::Help},
    {Qt::Key_Meta, keys::Named::MetaLeft},
    {Qt::Key_Super_L, keys::Named::MetaLeft},
    {Qt::Key_Super_R, keys::Named::MetaRight},
    {Qt::Key_Menu, keys::Named::ContextMenu},
    {Qt::Key_Sleep, keys::Named::Standby},
    {Qt::Key_NumLock, keys::Named::NumLock},
    {Qt::Key_ScrollLock, keys::Named::ScrollLock},
});

// F1 to F24 follow each other, in Qt and in the key table.
static_assert(Qt::Key_F24 - Qt::Key_F1 == 23 &&
              static_cast<int>(keys::Named::F24) - static_cast<int>(keys::Named::F1) == 23);

} // namespace

std::uint16_t virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // A printable key's code in Qt is the character it types (capital letters for letters).
    if (qtKey >= 0x20 && qtKey <= 0x7e)
        return keys::characterKeyCode(static_cast<char32_t>(qtKey),
                                      modifiers.testFlag(Qt::KeypadModifier));
    // F5 is 4 past F1 in Qt, so it becomes Named::F1 + 4; the static_assert above keeps this sum
    // valid. F25 and higher fall through to the table, match nothing and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return keys::namedKeyCode(
            static_cast<keys::Named>(static_cast<int>(keys::Named::F1) + (qtKey - Qt::Key_F1)));
    for (const QtNamedKey& k : qtNamedKeys)
        if (k.qt == qtKey) return keys::namedKeyCode(k.key);
    return 0;
}

} // namespace kelvarn
