#include "session/game_platform.h"

#include "session/session.h"

namespace kelvarn {

void GamePlatform::note(const std::string& line) {
    if (recorder_) recorder_->note(line);
}

void GamePlatform::Sleep(int ms) {
    lastAsked_.clear();
    note("sleep " + std::to_string(ms));
    view_.pause(ms);
}

void GamePlatform::ShowMessage(const std::string& text) {
    lastAsked_.clear();
    note("message " + text);
    view_.message(text);
}

std::string GamePlatform::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& deflt) {
    const std::string asked = caption + '\n' + prompt;
    const bool again = asked == lastAsked_;
    lastAsked_ = asked;
    const std::optional<std::string> typed = view_.input(caption, prompt, deflt, again);
    note("input " + caption + "|" + prompt + "|" + deflt + " -> " + (typed ? *typed : "cancel"));
    if (recorder_)
        recorder_->record(typed ? "answer " + *typed : std::string("cancel"),
                          SessionBackend::Recorded::Answer);
    return typed ? *typed : deflt;
}

void GamePlatform::Randomize() {
    note("randomize");
    random_.randomize();
}

int GamePlatform::Random(int n) {
    const int value = random_.next(n);
    note("random " + std::to_string(n) + " -> " + std::to_string(value));
    if (recorder_)
        recorder_->record("random " + std::to_string(value), SessionBackend::Recorded::Answer);
    return value;
}

} // namespace kelvarn
