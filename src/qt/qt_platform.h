// The game's platform on Qt: pauses that keep the window alive, modal boxes and a clock-seeded
// random source.
#pragma once

#include "core/form/platform.h"
#include "session/random.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvarn {

class GameScreen;
class HeldInput;

class QtPlatform : public Platform {
public:
    // `applicationTitle` is the caption of the message boxes.
    explicit QtPlatform(std::string applicationTitle);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The window whose screen the pauses and boxes show first (nullptr: none).
    void attach(GameScreen* screen) { screen_ = screen; }
    GameScreen* screen() const { return screen_; }

    // Shows the screen as it stands, then waits for `ms` milliseconds (at least, and at most
    // about one more) in an event loop of its own that handles everything but the player's
    // input: the window repaints and answers the window manager, while keys and clicks are held
    // for after the running handler, in their order. No game timer ticks during the pause. Once
    // the player has asked to close the window, a pause ends at once and later ones do not
    // wait.
    void Sleep(int ms) override;
    // A modal box with the application's title, the text, no icon and one OK button.
    void ShowMessage(const std::string& text) override;
    // A modal input box; OK gives the typed text, Cancel, Esc or closing give the default.
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& deflt) override;
    void Randomize() override;
    int Random(int n) override;

    // The seed of the last Randomize.
    std::uint32_t seed() const { return random_.seed(); }

private:
    bool closing() const;

    std::string title_;
    GameScreen* screen_ = nullptr;
    std::unique_ptr<HeldInput> heldInput_;
    // The caption and prompt of the input box answered last, until a pause or a message box
    // comes between: the same box opening again asks once more.
    std::string lastAsked_;
    SeededRandom random_;
};

} // namespace kelvarn
