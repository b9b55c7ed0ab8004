// What changed on the screen since a view last drew it, worked out once for every view: which
// controls appeared, went or moved, which got a new caption, text, lines or chart, and what a
// player who cannot see the screen is told, in the window's order. A view draws what a frame
// names and reads the values themselves from the game; it keeps no copy of the game's state to
// compare with.
#pragma once

#include "core/form/form.h"
#include "view/layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvarn::screen {

// What became of a memo's lines.
enum class Lines : std::uint8_t {
    Same,
    Start,  // the first drawing: the lines it starts with, shown from the top
    Refill, // emptied since: every line it holds now, the newest in view
    Append, // lines were added after those drawn: from `from` on, the newest in view
};

struct Change {
    const layout::Control* row = nullptr;
    std::size_t index = 0; // the row's place in the layout table
    bool visible = false;  // now
    bool shownOrHidden = false;
    bool appeared = false; // shown now and not at the last drawing
    bool moved = false;    // its place, or a memo's height
    // A label's caption or font size: it sizes itself again.
    bool captionChanged = false;
    bool textSet = false;      // a box's text, as the game set it
    bool chartChanged = false; // the chart's title or bars
    Lines lines = Lines::Same;
    std::size_t from = 0; // Lines::Append: the first new line
};

struct Frame {
    std::vector<Change> changes; // in the layout table's order
    // Told to a screen reader, in UTF-8, in the order of the controls: a label's caption when it
    // shows or changes; a memo's lines as they come, and those it holds when it shows; a text the
    // game writes into a box that shows (not the player's typing); the chart's title and bars
    // when it shows. Texts with nothing but spaces are not told.
    std::vector<std::string> told;

    bool empty() const { return changes.empty() && told.empty(); }
};

class Tracker {
public:
    explicit Tracker(const TForm1& form);

    // What changed since the last call; the first call names every control.
    Frame next();
    // The player typed this text into the box, which shows it already: not news, nothing to
    // draw.
    void typed(const layout::Control& box, const std::string& text);

private:
    struct Seen {
        bool drawn = false;
        bool visible = false;
        int left = 0, top = 0, height = 0;
        std::string caption;
        int fontSize = 0;
        std::string text;
        std::uint64_t clears = 0;
        std::size_t lines = 0;
        std::uint64_t toldClears = 0;
        std::size_t toldLines = 0;
        std::vector<std::string> title;
        std::vector<TChartPoint> points;
    };

    void see(const layout::Control& row, const TControl& core, std::size_t index, Seen& seen,
             Frame& frame);

    const TForm1& form_;
    std::vector<const TControl*> cores_; // each row's control, looked up once
    std::vector<Seen> seen_;
};

// What a screen reader is told when a box or a button appeared while the window itself has the
// focus and Tab goes to one that appeared: the game gives it no focus, and a player who does
// not see it would not know it is there ("Press Tab for Codename"). Empty when there is nothing
// to tell.
std::string tabHint(const TForm1& form, const Frame& frame);

// A chart value as it is read out and drawn: whole numbers without a point, others without
// trailing zeros, to fifteen significant digits.
std::string number(double value);

// What is told of the chart when it shows: its title (its name when it has none), then each
// bar's place and value ("Analysis: 0: 8, 1: 25").
std::string chartText(const TForm1& form);

} // namespace kelvarn::screen
