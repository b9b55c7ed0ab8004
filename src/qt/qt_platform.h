// The game's platform on Qt: pauses that keep the window alive, and the modal boxes. The random
// numbers and the box that opens again are every view's (GamePlatform).
#pragma once

#include "session/game_platform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvarn {

class GameScreen;
class HeldInput;

// The view's part is declared first, so that it is built before the platform that keeps it.
class QtPlatform : private GamePlatform::View, public GamePlatform {
public:
    // `applicationTitle` is the caption of the message boxes.
    explicit QtPlatform(std::string applicationTitle);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The window whose screen the pauses and boxes show first (nullptr: none).
    void attach(GameScreen* screen) { screen_ = screen; }
    GameScreen* screen() const { return screen_; }

private:
    // Shows the screen as it stands, then waits for `ms` milliseconds (at least, and at most
    // about one more) in an event loop of its own that handles everything but the player's
    // input: the window repaints and answers the window manager, while keys and clicks are held
    // for after the running handler, in their order. No game timer ticks during the pause. Once
    // the player has asked to close the window, a pause ends at once and later ones do not
    // wait.
    void pause(int ms) override;
    // A modal box with the application's title, the text, no icon and one OK button.
    void message(const std::string& text) override;
    // A modal input box; Cancel, Esc or closing give nothing.
    std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                     const std::string& deflt, bool again) override;

    bool closing() const;

    std::string title_;
    GameScreen* screen_ = nullptr;
    std::unique_ptr<HeldInput> heldInput_;
};

} // namespace kelvarn
