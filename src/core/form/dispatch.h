// Runs a handler as the window runs every event: an error ends the handler at once, keeps what
// it changed, and is shown by the error display.
#pragma once

#include "core/form/errors.h"

#include <optional>
#include <string>

namespace kelvarn {

// Runs the handler; gives the error display's text when it raised the game's error.
template <class Handler> std::optional<std::string> runHandler(Handler&& handler) {
    try {
        handler();
    } catch (const InOutError& e) {
        return errorDisplayText(e.message());
    } catch (const ConvertError& e) {
        return errorDisplayText(e.message());
    }
    return std::nullopt;
}

} // namespace kelvarn
