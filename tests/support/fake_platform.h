// A platform for running the game without a screen: a virtual clock, scripted answers and
// random values, and a transcript of every call.
#pragma once

#include "core/form/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kelvarn {

class FakePlatform : public Platform {
public:
    void Sleep(int ms) override;
    void ShowMessage(const std::string& text) override;
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& deflt) override;
    void Randomize() override;
    int Random(int n) override;

    // The next input box gives this text (OK); nullopt cancels it. With nothing queued, an input
    // box is cancelled.
    void answer(std::optional<std::string> text) { answers_.push_back(std::move(text)); }
    // The next Random calls give these values in order; with none queued, a generator with a
    // fixed seed answers.
    void queueRandom(int value) { randoms_.push_back(value); }

    // Records a line that the caller (the dispatcher) adds, such as "error File not found.".
    void record(std::string event);

    // Virtual milliseconds passed in pauses.
    std::int64_t clock() const { return clock_; }
    const std::vector<std::string>& transcript() const { return transcript_; }
    // The transcript since the last call, then forgets it.
    std::vector<std::string> takeTranscript();
    int count(const std::string& prefix) const;

    // Called with each event before it takes effect (a pause before the clock moves, a box
    // before it is answered), so that a test can look at the screen at that moment.
    std::function<void(const std::string& event)> onEvent;

private:
    std::int64_t clock_ = 0;
    std::vector<std::string> transcript_;
    std::size_t taken_ = 0;
    std::deque<std::optional<std::string>> answers_;
    std::deque<int> randoms_;
    std::mt19937 generator_{20261215};
};

} // namespace kelvarn
