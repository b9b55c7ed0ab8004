// A view with nothing on screen and a clock that moves only when told.
#pragma once

#include "session/session.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvarn::test {

class VirtualView : public SessionBackend {
public:
    double clock = 0;
    std::vector<std::string> errors;
    std::vector<std::string> recorded; // the events as script lines
    int closes = 0;
    int syncs = 0;
    // Runs while the error display is open.
    std::function<void(const std::string&)> onError;
    // The session whose timers follow the game at each sync.
    GameSession* session = nullptr;

    double now() override { return clock; }
    void sync() override {
        ++syncs;
        if (session) session->followTimers();
    }
    void showError(const std::string& text) override {
        errors.push_back(text);
        if (onError) onError(text);
    }
    void closeWindow() override { ++closes; }
    void record(const std::string& line, Recorded) override { recorded.push_back(line); }
};

} // namespace kelvarn::test
