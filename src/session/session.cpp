/*
 * Runs the game's handlers for clicks, keys and timer ticks, with one guarded call, dispatch(),
 * around each of them. An event is first recorded, then dispatched; afterwards the backend redraws
 * and, if a close is waiting, the outermost dispatch carries it out. running_ counts nested
 * handlers and pausing_ nested pauses. Timers follow the game's own Enabled flags through
 * followTimers, which has to be called after the game may have changed them, or a newly started
 * timer never comes due.
 */
#include "session/session.h"

#include "core/form/control_table.h"
#include "core/form/dispatch.h"
#include "view/layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace kelvarn {

// Picks the table entries that have an OnTimer event. The pointers lead into the form, which must
// outlive the returned list.
std::vector<GameTimer> gameTimers(TForm1& form) {
    std::vector<GameTimer> timers;
    for (const ControlEntry& entry : controlTable) {
        const auto* onTimer = std::get_if<OnTimer>(&entry.event);
        if (!onTimer) continue;
        GameTimer timer;
        timer.name = entry.name;
        timer.core = &(form.*std::get<TTimer TForm1::*>(entry.member));
        timer.onTimer = onTimer->handler;
        timers.push_back(timer);
    }
    return timers;
}

namespace {

// A character of a "type" line: a carriage return and a backslash escaped.
std::string scriptTyped(char c) {
    if (c == '\r') return "\\r";
    if (c == '\\') return "\\\\";
    return std::string(1, c);
}

// The character of a "char" line.
std::string scriptCharacter(char c) {
    if (c == '\r') return "Enter";
    if (c == ' ') return "Space";
    if (c > ' ' && c < 0x7F) return std::string(1, c);
    // Other bytes are written as their unsigned value: a tab as "#9", the byte 0xE9 as "#233". The
    // cast keeps the latter from coming out negative where char is signed.
    return "#" + std::to_string(static_cast<unsigned char>(c));
}

} // namespace

void GameSession::record(const std::string& line) {
    // Callers record before they dispatch, because dispatch raises running_ and would make a
    // top-level event look nested.
    backend_.record(line, running_ == 0 ? SessionBackend::Recorded::Event
                                        : SessionBackend::Recorded::Nested);
}

GameSession::GameSession(TForm1& form, SessionBackend& backend)
    : form_(form), backend_(backend), timers_(gameTimers(form)), screen_(form) {}

bool GameSession::dispatch(const std::function<void()>& handler) {
    // After a close request no event runs a handler.
    if (closeRequested_) return false;
    ++running_;
    const std::optional<std::string> error = runHandler(handler);
    if (error) {
        // The screen is brought up to date before the error display blocks, so the player sees
        // what the handler did before it failed.
        backend_.sync();
        if (!closeRequested_) backend_.showError(*error);
    }
    // Lowered only after the error display has returned: events that arrive while it is open count
    // as nested, and a close asked for there waits for this point.
    --running_;
    backend_.sync();
    if (running_ == 0 && closeRequested_) backend_.closeWindow();
    return !error;
}

bool GameSession::click(const layout::Control& button) {
    // The button's table entry must hold an OnClick event; std::get throws otherwise.
    const auto onClick = std::get<OnClick>(button.entry().event).handler;
    record("click " + std::string(button.name));
    return dispatch([this, onClick] { (form_.*onClick)(); });
}

void GameSession::setText(const layout::Control& box, std::string text) {
    auto& edit = static_cast<TEdit&>(box.core(form_));
    edit.Text = std::move(text);
    // The tracker needs the text the box now holds, and the parameter has been moved from, so it
    // is read back from the box.
    screen_.typed(box, edit.Text);
    record("set " + std::string(box.name) + " " + edit.Text);
}

bool GameSession::requestClose() {
    closeRequested_ = true;
    return running_ == 0;
}

GameSession::KeyOutcome GameSession::pressKey(keyboard::Focus focus, const keyboard::Press& press,
                                              char character) {
    KeyOutcome outcome{keyboard::route(form_, focus, press)};
    switch (outcome.action) {
    case keyboard::Action::WindowHandlers: {
        const std::uint16_t code = press.code;
        record("down " + std::to_string(code));
        dispatch([this, code] { form_.FormKeyDown(code); });
        // A key that types nothing, such as an arrow, ends after the key-down handler.
        if (!press.typesCharacter) break;
        char typed = character;
        record("char " + scriptCharacter(typed));
        dispatch([this, &typed] { form_.FormKeyPress(typed); });
        break;
    }
    case keyboard::Action::BoxHandlerThenBox: {
        // The handler may change the character it gets; the box takes the key as it was.
        char typed = character;
        const auto onKeyPress = std::get<OnKeyPress>(focus->entry().event).handler;
        record("type " + std::string(focus->name) + " " + scriptTyped(typed));
        dispatch([this, onKeyPress, &typed] { (form_.*onKeyPress)(typed); });
        break;
    }
    case keyboard::Action::FocusNext:
    case keyboard::Action::FocusPrevious:
        outcome.focusTo =
            keyboard::nextFocus(form_, focus, outcome.action == keyboard::Action::FocusPrevious);
        break;
    case keyboard::Action::Control:
    case keyboard::Action::Click:
        break;
    }
    return outcome;
}

GameTimer* GameSession::timer(std::string_view name) {
    for (GameTimer& t : timers_)
        if (t.name == name) return &t;
    return nullptr;
}

void GameSession::followTimers() {
    // The clock is read at most once, and only if a timer has started, so timers started together
    // count from the same moment. A negative value means not read yet.
    double now = -1;
    for (GameTimer& t : timers_) {
        if (t.core->Enabled && !t.enabled) {
            if (now < 0) now = backend_.now();
            // A timer that was already running keeps its due time, even if the game has changed
            // its interval; the new interval counts from the next tick.
            t.due = now + std::max(0, t.core->Interval);
        }
        t.enabled = t.core->Enabled;
    }
}

double GameSession::untilTick(const GameTimer& timer) {
    // A timer the game has enabled but followTimers has not yet seen has no valid due time, so it
    // waits.
    if (!timer.core->Enabled || !timer.enabled || timer.running) return -1;
    const double left = timer.due - backend_.now();
    if (left <= 0) return pausing() ? -1 : 0;
    return left;
}

double GameSession::untilNextTick() {
    double soonest = -1;
    for (const GameTimer& t : timers_) {
        const double left = untilTick(t);
        // Results of -1, 40 and 15 give 15; a held timer must not win as the smallest number.
        if (left >= 0 && (soonest < 0 || left < soonest)) soonest = left;
    }
    return soonest;
}

bool GameSession::tickIfDue(GameTimer& timer) {
    // The exact comparison works because untilTick returns a plain 0 for everything due or
    // overdue.
    if (pausing() || untilTick(timer) != 0) return false;
    tick(timer);
    return true;
}

void GameSession::tickDue() {
    for (GameTimer& t : timers_)
        tickIfDue(t);
}

bool GameSession::tick(GameTimer& timer) {
    if (!timer.core->Enabled) {
        backend_.sync();
        return false;
    }
    record("tick " + std::string(timer.name));
    // A tick that comes late (after a pause) comes once; the next keeps the interval from this
    // one's start.
    timer.enabled = true;
    // Set before the handler runs, so its running time counts towards the interval: a tick due at
    // 1000 that starts at 1350 with an interval of 100 is next due at 1450, however long it takes.
    timer.due = backend_.now() + std::max(0, timer.core->Interval);
    // The old value is put back afterwards, so a tick run directly inside the same timer's tick
    // does not clear the outer one's mark.
    const bool outer = timer.running;
    timer.running = true;
    const auto onTimer = timer.onTimer;
    const bool ran = dispatch([form = &form_, onTimer] { (form->*onTimer)(); });
    timer.running = outer;
    return ran;
}

} // namespace kelvarn
