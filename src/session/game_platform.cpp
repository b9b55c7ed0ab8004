/*
 * Passes the game's pauses and boxes to the view and draws its random numbers, noting each call
 * when a recorder is set. Sleep and ShowMessage clear lastAsked_, which InputBox compares and
 * sets; random calls leave it alone.
 */
#include "session/game_platform.h"

#include "session/session.h"

namespace kelvarn {

void GamePlatform::Sleep(int ms) {
    lastAsked_.clear();
    if (recorder_) recorder_->note("sleep " + std::to_string(ms));
    view_.pause(ms);
}

void GamePlatform::ShowMessage(const std::string& text) {
    lastAsked_.clear();
    if (recorder_) recorder_->note("message " + text);
    view_.message(text);
}

std::string GamePlatform::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& deflt) {
    // The default is left out, so a box that differs only in its default still counts as the same.
    const std::string asked = caption + '\n' + prompt;
    const bool again = asked == lastAsked_;
    lastAsked_ = asked;
    const std::optional<std::string> typed = view_.input(caption, prompt, deflt, again);
    if (recorder_) {
        recorder_->note("input " + caption + "|" + prompt + "|" + deflt + " -> " +
                        (typed ? *typed : "cancel"));
        // The prefix keeps a typed "cancel" ("answer cancel") apart from a cancelled box
        // ("cancel").
        recorder_->record(typed ? "answer " + *typed : std::string("cancel"),
                          SessionBackend::Recorded::Answer);
    }
    // An empty text confirmed with OK is returned as empty, not replaced by the default.
    return typed ? *typed : deflt;
}

void GamePlatform::Randomize() {
    if (recorder_) recorder_->note("randomize");
    random_.randomize();
}

int GamePlatform::Random(int n) {
    const int value = random_.next(n);
    if (recorder_) {
        recorder_->note("random " + std::to_string(n) + " -> " + std::to_string(value));
        recorder_->record("random " + std::to_string(value), SessionBackend::Recorded::Answer);
    }
    return value;
}

} // namespace kelvarn
