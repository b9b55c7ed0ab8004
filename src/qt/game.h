// Starting the game: the application, the platform, the control set and the window, shown; then
// the event loop until the window is closed.
#pragma once

#include <functional>

namespace kelvarn {

class FormView;

// Runs the game and returns the event loop's exit code; on Wayland the process ends with that
// code instead, once the game is gone (see game.cpp). `watch`, when given, sees the window after
// it is built and before it is shown (the start-up benchmark quits at its first paint).
int runGame(int& argc, char** argv, const std::function<void(FormView&)>& watch = {});

} // namespace kelvarn
