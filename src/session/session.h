// Running the game inside a view, for every view alike: each event runs its handler through
// dispatch(), which shows the error display when the handler raised the game's error; the three
// timers tick on the session's schedule, which holds them through pauses and error displays; a
// key reaches the handlers of where the focus is; and a close asked for while a handler runs
// takes effect when it has returned.
//
// A view implements the backend (its clock, drawing, the error display and the close), hands
// the session its keys and wakes it when a timer may be due; the scenario runner drives the same
// session on the virtual clock.
#pragma once

#include "core/form/form.h"
#include "session/screen.h"
#include "view/keyboard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarn {

class SessionBackend {
public:
    virtual ~SessionBackend() = default;

    // Milliseconds on a clock that only goes forward.
    virtual double now() = 0;
    // Shows the control set as it stands.
    virtual void sync() = 0;
    // The error display: a modal box with the text; returns when the player has closed it.
    virtual void showError(const std::string& text) = 0;
    // The close the player asked for takes effect: no handler runs any more.
    virtual void closeWindow() = 0;
    // A line of a scenario script for a view that records the game: an event the game is about
    // to run ("down 38", "char a", "type Password x", "tick Timer2"), at the top or inside a
    // running handler's box, or an answer the running handler got ("answer x", "cancel",
    // "random 3"), which a script gives before the event that asks for it.
    enum class Recorded : std::uint8_t { Event, Nested, Answer };
    virtual void record(const std::string& line, Recorded kind) {
        (void)line;
        (void)kind;
    }
    // A line of the game's transcript: what it asked of its platform ("sleep 20",
    // "input Door|Code| -> 12", "random 10 -> 3"), as the scenario runner writes it.
    virtual void note(const std::string& line) { (void)line; }

protected:
    SessionBackend() = default;
    SessionBackend(const SessionBackend&) = default;
    SessionBackend& operator=(const SessionBackend&) = default;
};

// One of the game's timers as the session schedules it.
struct GameTimer {
    std::string_view name;
    TTimer* core = nullptr;
    void (TForm1::*onTimer)() = nullptr;
    double due = 0;       // when its next tick comes due
    bool enabled = false; // as last seen: a timer the game starts waits its interval
    // Its tick runs now: in a box of its own, its error display say. A timer does not tick
    // inside its own tick, so that a tick failing every millisecond shows one display at a time.
    bool running = false;
};

// Timer1, Timer2 and Timer3 of `form`, in the window's order.
std::vector<GameTimer> gameTimers(TForm1& form);

class GameSession {
public:
    GameSession(TForm1& form, SessionBackend& backend);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    TForm1& form() const { return form_; }

    // Runs the handler unless a close was asked for. When it raises the game's error, the error
    // display shows its text. The control set is shown afterwards. False when the handler
    // failed or did not run.
    bool dispatch(const std::function<void()>& handler);

    // The player clicks this button: written down for a recording, then its click handler runs
    // through dispatch. False when the handler failed or did not run.
    bool click(const layout::Control& button);
    // The player's typing leaves this text in the box: it goes into the game at once, and is
    // written down for a recording. The box shows it already: it is not a change to draw.
    void setText(const layout::Control& box, std::string text);

    // What changed on the screen since the view last drew it (the first call: everything).
    screen::Frame changes() { return screen_.next(); }

    // Handlers running now, one inside another's box included.
    int running() const { return running_; }

    // The player asks to close the window. True when no handler runs: the view closes now.
    // Otherwise the backend closes the window when the running handler has returned.
    bool requestClose();
    bool closeRequested() const { return closeRequested_; }

    // A pause of the running handler begins and ends: no tick comes inside it. A tick that
    // came due in it runs once, as soon as the outermost pause has ended, and the timer keeps
    // its interval from there. Pauses nest (a pause of a tick that runs in a box of another's);
    // true when the outermost pause begins or ends.
    bool pauseBegins() { return pausing_++ == 0; }
    bool pauseEnds() { return --pausing_ == 0; }
    bool pausing() const { return pausing_ > 0; }

    // What became of a key: the keyboard rules' action, and for a focus move the control
    // that takes the focus (nullptr: none can).
    struct KeyOutcome {
        keyboard::Action action = keyboard::Action::Control;
        keyboard::Focus focusTo = nullptr;
    };
    // A key pressed while `focus` has the focus, typing `character` (0: none). The session runs
    // the handlers it reaches (the window's key-down and key-press handlers, or the focused
    // box's key handler before the box takes the character); the view carries out the rest:
    // the control takes the key, the button is clicked, the focus moves on.
    KeyOutcome pressKey(keyboard::Focus focus, const keyboard::Press& press, char character);

    std::vector<GameTimer>& timers() { return timers_; }
    GameTimer* timer(std::string_view name);
    // Takes the game's timer flags: a timer it started waits its interval from now; one it
    // stopped owes nothing. Every sync of a view calls it.
    void followTimers();
    // Milliseconds until the timer's tick may run (0: now), or -1 when it waits for nothing
    // now: stopped, its tick running, or come due in a pause.
    double untilTick(const GameTimer& timer);
    // The soonest of untilTick over the timers, or -1.
    double untilNextTick();
    // Runs the timer's tick when it is due and nothing holds it; true when it ran.
    bool tickIfDue(GameTimer& timer);
    // Runs every tick that is due.
    void tickDue();
    // Runs one tick now, as the timer runs it: the tick's handler while the game has the timer
    // enabled, then the screen is shown. False when the handler failed or did not run.
    bool tick(GameTimer& timer);

private:
    // An event written down for a recording, at the top or inside a running handler.
    void record(const std::string& line);

    TForm1& form_;
    SessionBackend& backend_;
    std::vector<GameTimer> timers_;
    screen::Tracker screen_;
    int running_ = 0;
    int pausing_ = 0;
    bool closeRequested_ = false;
};

} // namespace kelvarn
