// The game's state as one line of JSON: the clock, every control, the timers and the globals,
// each under its own name, in the window's order of declaration.
#pragma once

#include "core/form/form.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarn {

// {"clock":MS,"controls":{...},"timers":{...},"globals":{...}}
std::string stateJson(const TForm1& form, std::int64_t clock);

// A JSON string of 8-bit text: valid UTF-8 is kept as it is; a byte that is not part of valid
// UTF-8 is escaped as \u00XX, so the text reads as Latin-1 there.
void appendJsonString(std::string& out, std::string_view text);

} // namespace kelvarn
