// The text and the caption of the error display, which shows the two errors the game raises:
// those of reading the story (story/errors.h).
#pragma once

#include "core/story/errors.h"

#include <string>
#include <string_view>

namespace kelvarn {

// What the error display shows: the message, with a period added unless it already ends in a
// character whose code is 46 (the period) or lower.
std::string errorDisplayText(std::string_view message);

// The application's title: the program file's name up to its first period, its first
// character unchanged and the rest in lower case ("/usr/bin/P_Kelvarn" gives "P_kelvarn").
std::string applicationTitle(std::string_view programPath);

} // namespace kelvarn
