// The game's platform on Qt: blocking pauses, modal boxes and a clock-seeded random source.
#pragma once

#include "app/platform.h"

#include <cstdint>
#include <random>
#include <string>

namespace kelvarn {

class FormView;

class QtPlatform : public Platform {
public:
    // `applicationTitle` is the caption of the message boxes.
    explicit QtPlatform(std::string applicationTitle);

    // The window whose screen the pauses and boxes show first; FormView attaches itself.
    void attach(FormView* view) { view_ = view; }
    FormView* view() const { return view_; }

    // Shows the screen as it stands, then blocks the thread: keys and clicks stay queued and
    // no timer ticks until the pause is over.
    void Sleep(int ms) override;
    // A modal box with the application's title, the text, no icon and one OK button.
    void ShowMessage(const std::string& text) override;
    // A modal input box; OK gives the typed text, Cancel, Esc or closing give the default.
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& deflt) override;
    void Randomize() override;
    int Random(int n) override;

    // The seed of the last Randomize.
    std::uint32_t seed() const { return seed_; }

private:
    std::string title_;
    FormView* view_ = nullptr;
    std::uint32_t seed_ = 0;
    std::mt19937 generator_;
};

} // namespace kelvarn
