/*
 * Turns error codes, unreadable numbers and the program path into text for display. The exception
 * classes build their message once for what() and once as a member string, and errorDisplayText
 * finishes such a message for the screen.
 */
#include "app/errors.h"

#include <array>

namespace kelvarn {

namespace {

struct IoMessage {
    int code;
    const char* text;
};

constexpr std::array<IoMessage, 7> ioMessages{{
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
}};

} // namespace

std::string InOutError::messageFor(int code) {
    for (const auto& m : ioMessages) {
        if (m.code == code) return m.text;
    }
    // A code outside the table still gets a text: 7 gives "I/O error 7".
    return "I/O error " + std::to_string(code);
}

InOutError::InOutError(int code)
    : std::runtime_error(messageFor(code)), code_(code), message_(messageFor(code)) {}

ConvertError::ConvertError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value"),
      message_("'" + text + "' is not a valid integer value") {}

std::string errorDisplayText(std::string_view message) {
    std::string text(message);
    // The empty test comes first because back() needs a character. The cast keeps bytes from 128
    // up above 46 where char is signed. "Disk full" gains a period; a text ending in "!" (33) does
    // not.
    if (text.empty() || static_cast<unsigned char>(text.back()) > 46) text += '.';
    return text;
}

std::string applicationTitle(std::string_view programPath) {
    std::string_view name = programPath;
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        char& c = title[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

} // namespace kelvarn
