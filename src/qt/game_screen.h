// What the game's pauses and modal boxes need from the window that shows the game. The platform
// knows the window only through this; the window knows nothing of the platform.
#pragma once

#include <QRect>

#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace kelvarn {

class GameScreen {
public:
    virtual ~GameScreen() = default;

    // Applies the game's state to the screen; it is painted by the next turn of the event loop
    // (before a box, whose own loop paints it).
    virtual void sync() = 0;
    // Applies the game's state and paints what changed at once (before a pause).
    virtual void showNow() = 0;
    // The window that the boxes belong to.
    virtual QWidget* boxParent() = 0;
    // Where the visible memos and the chart stand on the screen: what the player reads while a
    // box asks for a code.
    virtual std::vector<QRect> readingOnScreen() const = 0;
    // The player has asked to close the window: pauses and boxes from now on return at once,
    // and a running pause ends.
    virtual bool closeRequested() const = 0;

    // A pause begins and ends. In between the event loop turns for everything but the player's
    // input, and the game's timers do not tick: a tick that comes due waits for the pause's end.
    // The window counts the pauses (one may run inside another's box): true when the
    // outermost pause begins or ends.
    virtual bool pauseBegins() = 0;
    virtual bool pauseEnds() = 0;

    // A box has closed: the window is active again, with the focus where it was.
    virtual void boxClosed() = 0;

    // Tells a screen reader a text that the screen shows no other way.
    virtual void tell(const std::string& text) = 0;

protected:
    GameScreen() = default;
    GameScreen(const GameScreen&) = default;
    GameScreen& operator=(const GameScreen&) = default;
};

} // namespace kelvarn
