// The game in a web page: the pauses and boxes of the game's platform (pauses through Asyncify,
// the modal boxes as dialogs in the page) and the view that draws the
// control set in the page from the layout table and feeds the player's keys, clicks and typing
// back, with the three timers at their intervals.
//
// Everything runs in one loop: it waits for the page's next event or the next timer tick, runs
// its handler to its end, and draws the state. A handler that pauses waits in the page's event
// loop, which keeps painting and holds the player's input for after it; a handler that opens a
// box waits for it in a loop of its own, in which the timers go on ticking.
#pragma once

#include "core/form/form.h"
#include "session/game_platform.h"
#include "session/session.h"
#include "web/page.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvarn {

class WebGame : private GamePlatform::View, private SessionBackend {
public:
    explicit WebGame(std::string applicationTitle);
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Sends the layout to the page and runs the game until the page goes.
    void run();

private:
    // The platform's pause and boxes.
    void pause(int ms) override;
    void message(const std::string& text) override;
    std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                     const std::string& deflt, bool again) override;
    // Applies the control set to the page.
    void sync() override;
    double now() override;
    // The error display, a box in the page.
    void showError(const std::string& text) override;
    // The page closes with its tab: no close of its own.
    void closeWindow() override {}
    // Each event and answer goes into the page's script of the game, each call of the platform
    // into its transcript.
    void record(const std::string& line, Recorded kind) override;
    void note(const std::string& line) override { page::note(line); }
    void handleEvent(const std::string& event);
    void handleKey(const std::vector<std::string>& fields);
    void click(const std::string& name);
    // A modal box: waits until it closes, ticking the timers meanwhile.
    bool runBox(const char* kind, const std::string& title, const std::string& text,
                const std::string& deflt, std::string* typed, const std::string& again = {});
    void placeInputBox();
    // Runs the tick of every timer that is due.
    void tickDue() { session_.tickDue(); }

    std::string title_;
    GamePlatform platform_{*this, 0x4b656c76u};
    TForm1 form_;
    GameSession session_;
};

} // namespace kelvarn
