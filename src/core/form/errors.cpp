/*
 * Prepares the error display's text and caption, each from a copy of its input and with no shared
 * state.
 */
#include "core/form/errors.h"

namespace kelvarn {

std::string errorDisplayText(std::string_view message) {
    std::string text(message);
    if (text.empty() || static_cast<unsigned char>(text.back()) > 46) text += '.';
    return text;
}

std::string applicationTitle(std::string_view programPath) {
    std::string_view name = programPath;
    if (auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name = name.substr(slash + 1);
    // Cutting at the slash first keeps directory periods out: "/a.b/Game.bin" gives "Game", not
    // "a".
    if (auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        char& c = title[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}

} // namespace kelvarn
