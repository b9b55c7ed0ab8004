// The seam between the game and the machine: everything that pauses, asks the player or
// depends on the clock.
#pragma once

#include <string>

namespace kelvarn {

// A random source that can be reseeded from a clock.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Randomize() = 0;  // reseed from a clock
    virtual int Random(int n) = 0; // uniform on 0 .. n-1
};

class Platform : public RandomSource {
public:
    // Pauses the running handler for `ms` milliseconds: the screen shows every change made
    // before the pause; no key, click or timer tick reaches the game until it is over.
    virtual void Sleep(int ms) = 0;
    // A modal message box with an OK button; returns when the player closes it.
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal input box; OK gives the field's text, Cancel the default text.
    virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& deflt) = 0;
};

} // namespace kelvarn
