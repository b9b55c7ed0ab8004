#include "qt/text.h"

#include <QStringDecoder>

#include <array>

namespace kelvarn {

QString toDisplay(const std::string& text) {
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString shown = utf8(bytes);
    if (!utf8.hasError()) return shown;
    return QString::fromLatin1(bytes);
}

std::string fromDisplay(const QString& text) {
    return text.toUtf8().toStdString();
}

char keyCharacter(const QString& text) {
    if (text.isEmpty()) return 0;
    const char16_t c = text.front().unicode();
    if (c > 0xff) return '?';
    return static_cast<char>(static_cast<unsigned char>(c));
}

namespace {

struct KeyCode {
    int qt;
    std::uint16_t vk;
};

constexpr std::array<KeyCode, 30> keyCodes{{
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},       {Qt::Key_Left, 37},     {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},     {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},   {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Comma, 188},   {Qt::Key_Period, 190},
}};

} // namespace

std::uint16_t virtualKey(int qtKey) {
    for (const KeyCode& k : keyCodes)
        if (k.qt == qtKey) return k.vk;
    // Letters and digits have the codes of their capital letters and digits.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
    return static_cast<std::uint16_t>(qtKey & 0xffff);
}

} // namespace kelvarn
