/*
 * Each platform call becomes a transcript line through record(), which runs the event hook first
 * and stores the line second. Input boxes and random numbers take queued values from the front,
 * then fall back on a cancel and on the seeded generator. takeTranscript() just moves a mark
 * forward, so count() and transcript() still see the lines already taken.
 */
#include "fake_platform.h"

namespace kelvarn {

void FakePlatform::record(std::string event) {
    if (onEvent) onEvent(event);
    transcript_.push_back(std::move(event));
}

void FakePlatform::Sleep(int ms) {
    record("sleep " + std::to_string(ms));
    clock_ += ms;
}

void FakePlatform::ShowMessage(const std::string& text) {
    record("message " + text);
}

std::string FakePlatform::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& deflt) {
    std::optional<std::string> reply;
    if (!answers_.empty()) {
        reply = std::move(answers_.front());
        answers_.pop_front();
    }
    std::string event = "input " + caption + "|" + prompt + "|" + deflt + " -> ";
    // A cancelled box is written as "cancel", though the game receives the default text.
    record(event + (reply ? *reply : "cancel"));
    return reply ? *reply : deflt;
}

void FakePlatform::Randomize() {
    record("randomize");
}

int FakePlatform::Random(int n) {
    int value;
    if (!randoms_.empty()) {
        value = randoms_.front();
        randoms_.pop_front();
    } else {
        // Zero or a negative n gives 0 without a division and without using up a number of the
        // generator. A queued value is returned as it is, even outside 0 to n - 1.
        value = n > 0 ? static_cast<int>(generator_() % static_cast<unsigned>(n)) : 0;
    }
    record("random " + std::to_string(n) + " -> " + std::to_string(value));
    return value;
}

std::vector<std::string> FakePlatform::takeTranscript() {
    std::vector<std::string> out(transcript_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 transcript_.end());
    taken_ = transcript_.size();
    return out;
}

int FakePlatform::count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : transcript_)
        if (e.rfind(prefix, 0) == 0) ++n;
    return n;
}

} // namespace kelvarn
