// Plays the game core from a script, one command a line, on the fake platform's virtual clock.
#pragma once

#include "core/form/form.h"
#include "fake_platform.h"
#include "session/session.h"

#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvarn {

struct ControlEntry;

// A line that the runner cannot carry out: an unknown command, control or handler, or a
// malformed argument. The script stops there.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

// The game runs in a session as in a window, on the virtual clock, with no screen: the error
// display goes to the transcript.
class ScriptRunner : private SessionBackend {
public:
    explicit ScriptRunner(std::ostream& out);

    // Runs every line of the script; raises ScriptError at the first line it cannot carry out.
    void run(std::istream& script);

private:
    void command(std::string_view line);
    [[noreturn]] void fail(const std::string& message) const;
    // The control of that name; the script stops when there is none.
    const ControlEntry& knownControl(std::string_view name) const;

    // Runs one handler as the window runs an event: an error ends it and goes to the
    // transcript as the error display would show it.
    bool dispatch(const std::function<void()>& handler) { return session_.dispatch(handler); }

    double now() override { return static_cast<double>(platform_.clock()); }
    void sync() override {}
    void showError(const std::string& text) override { platform_.record("error " + text); }
    void closeWindow() override {}

    void typeText(std::string_view box, std::string_view text);
    void setText(std::string_view box, std::string_view text);
    void click(std::string_view button);
    void tick(std::string_view timer, int times);
    void keyDown(std::string_view key, int times);
    void keyPress(std::string_view key);
    void queueRandoms(std::string_view values);
    void show();
    void transcript();

    std::ostream& out_;
    FakePlatform platform_;
    TForm1 form_;
    GameSession session_;
    int line_ = 0;
};

} // namespace kelvarn
