// What the page is sent: the layout table it builds its controls from, and each frame of what
// changed on the screen, as JSON. Plain C++: the page's program sends them, and the build writes
// the title's first frame into the page itself, so that the title shows before the program runs.
#pragma once

#include "core/form/form.h"
#include "session/screen.h"

#include <string>

namespace kelvarn {

// The layout table, the window's own rows and the titles, for the page to build its controls.
std::string layoutJson(const std::string& applicationTitle);

// What changed since the page last drew the window, and what it tells a screen reader: for each
// control named, its place and whether it shows, and whatever else of it is new.
std::string changesJson(const TForm1& form, const screen::Frame& frame);

} // namespace kelvarn
