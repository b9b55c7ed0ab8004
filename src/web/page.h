// The page's side of the web view (web/view.js): what the game's code asks of the page and
// what the page hands back. The page keeps the player's keys and clicks in a queue in their order;
// the game takes them from it one at a time, so that no event runs while a handler runs, and a
// handler that pauses keeps the page painting and answering meanwhile.
#pragma once

#include <string>

namespace kelvarn::page {

// The layout table, the window's title and the application's title, as JSON: once, at start.
void layout(const std::string& json);
// What changed on the screen since the page last drew it, and the texts to tell, as JSON
// (web_game.cpp writes it).
void render(const std::string& json);
// Waits until the page has an event queued, or `timeoutMs` milliseconds have passed (a negative
// timeout: no limit). True when an event is queued.
bool waitForEvent(double timeoutMs);
// The next event in the queue ("" when it is empty), one line: its kind, then its fields, each
// separated by a tab.
std::string nextEvent();
// Forgets the keys and clicks held for the window (a modal box keeps them from the game).
void dropWindowInput();
// Whether the game is idle (waiting for the player) or running a handler: while idle, a key the
// focused box takes for itself goes to it at once, as the browser types it.
void setIdle(bool idle);

// A pause until the moment `end` (of now()'s clock): the page paints and answers meanwhile,
// while the queue holds the player's input.
void sleepUntil(double end);

// A modal box in the page. kind: "message", "error" or "input". It opens at once; the game waits
// in waitForBox, ticking its timers, until the player closes it. `again`, when not empty, is what
// a screen reader says of an input box that opens again straight after it was answered.
void openBox(const char* kind, const std::string& title, const std::string& text,
             const std::string& deflt, const std::string& again = {});
// Where the page has room (its viewport), where the window's client area lies in it, and the
// size of the box open now, in CSS pixels.
struct Geometry {
    int viewportWidth = 0;
    int viewportHeight = 0;
    int clientLeft = 0;
    int clientTop = 0;
    int boxWidth = 0;
    int boxHeight = 0;
};
Geometry geometry();
// Moves the box open now to this top-left corner in the viewport.
void moveBox(int left, int top);
// True when the box has closed, within `timeoutMs` (negative: no limit).
bool waitForBox(double timeoutMs);
// The box's result: OK gives true and the field's text.
bool boxAccepted();
std::string boxText();

// The control that has the keyboard focus ("" for the window itself), and moving it.
std::string focused();
void focus(const std::string& name);
// Carries out, in the box or memo `name`, a key that the page held while the game was busy:
// the character typed or the editing key. Gives the box's text afterwards.
std::string applyKey(const std::string& name, const std::string& key, int character);

// A line of the transcript of what the game asked of the platform.
void note(const std::string& line);
// A line of the script of the events the game ran, as its scenario runner reads them: an event
// that a handler runs (at the top, or inside another's box), or an answer the handler running
// at the top takes (a box's, a random number's), which the runner wants before its event.
enum class ScriptLine { Event, Nested, Answer };
void script(const std::string& line, ScriptLine kind);

// Milliseconds on the page's monotonic clock.
double now();

} // namespace kelvarn::page
