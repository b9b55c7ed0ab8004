// The game's platform as every view runs it: the random numbers and their seeding, the input
// box that opens again, and what a recording writes down of the boxes and the random numbers.
// A view gives only its pause and its two boxes.
#pragma once

#include "core/form/platform.h"
#include "session/random.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvarn {

class SessionBackend;

class GamePlatform : public Platform {
public:
    // What a view does for the platform.
    class View {
    public:
        virtual ~View() = default;
        // The running handler pauses for `ms` milliseconds (the screen shows every change made
        // before it; no input and no tick reaches the game inside it).
        virtual void pause(int ms) = 0;
        // A modal message box; returns when the player has closed it.
        virtual void message(const std::string& text) = 0;
        // A modal input box: the typed text, or nothing when the player cancelled it. `again`:
        // the same box opens again straight after it was answered, with no pause or message
        // between, which the view tells a player who cannot see that it is the same box.
        virtual std::optional<std::string> input(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& deflt, bool again) = 0;

    protected:
        View() = default;
        View(const View&) = default;
        View& operator=(const View&) = default;
    };

    GamePlatform(View& view, std::uint32_t seed) : view_(view), random_(seed) {}

    // Where the boxes' answers and the random numbers are written down (nullptr: nowhere).
    void recordTo(SessionBackend* recorder) { recorder_ = recorder; }

    void Sleep(int ms) override;
    void ShowMessage(const std::string& text) override;
    // OK gives the typed text; Cancel, Esc or closing give the default.
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& deflt) override;
    void Randomize() override;
    int Random(int n) override;

    // The seed of the last Randomize.
    std::uint32_t seed() const { return random_.seed(); }

private:
    View& view_;
    SessionBackend* recorder_ = nullptr;
    // The caption and prompt of the input box answered last, until a pause or a message box
    // comes between.
    std::string lastAsked_;
    SeededRandom random_;
};

} // namespace kelvarn
