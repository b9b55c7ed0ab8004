/*
 * Compares the game's controls with what was recorded of them at the previous call and turns the
 * differences into drawing changes and spoken text. Tracker::next walks the layout table and hands
 * each row to see(), which compares, overwrites the record and fills the frame, so a difference is
 * reported once. typed() writes into the same records between calls, to keep the player's own
 * typing out of the next frame. tabHint works afterwards, from a finished frame.
 */
#include "session/screen.h"

#include "view/game_text.h"
#include "view/keyboard.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace kelvarn::screen {

namespace {

// An empty text counts as blank too, since the search finds nothing in it.
bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

void tell(Frame& frame, std::string_view text) {
    if (!blank(text)) frame.told.push_back(text::displayText(text));
}

bool samePoints(const std::vector<TChartPoint>& a, const std::vector<TChartPoint>& b) {
    // With both ends given, std::equal returns false for lists of different length instead of
    // reading past the shorter one.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TChartPoint& p, const TChartPoint& q) {
            return p.X == q.X && p.Y == q.Y && p.Label == q.Label && p.Color == q.Color;
        });
}

} // namespace

std::string number(double value) {
    // Fifteen significant digits at most, every one a double holds, with no trailing zeros:
    // "8", "2.5", "1e+20".
    char text[32];
    // The longest result, such as "-1.23456789012345e-308", has 22 characters and fits the buffer
    // with its terminator.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string chartText(const TForm1& form) {
    std::string title;
    for (const std::string& line : form.Chart1.Title) {
        if (!title.empty()) title += ' ';
        title += text::displayText(line);
    }
    if (title.empty()) title = layout::find("Chart1")->accessibleName;
    std::string bars;
    for (const TChartPoint& p : form.Series1.Points) {
        if (!bars.empty()) bars += ", ";
        bars += number(p.X) + ": " + number(p.Y);
    }
    return title + ": " + bars;
}

std::string tabHint(const TForm1& form, const Frame& frame) {
    bool toActOn = false; // a box or a button appeared
    for (const Change& c : frame.changes)
        toActOn |=
            c.appeared && keyboard::takesFocus(c.row->kind) && c.row->kind != layout::Kind::Memo;
    if (!toActOn) return {};
    // Without a current focus this is the first stop of Tab from the window. It may be null; the
    // loop below follows the pointer only after it has matched a changed row.
    const layout::Control* next = keyboard::nextFocus(form, nullptr, false);
    for (const Change& c : frame.changes)
        if (c.appeared && c.row == next && keyboard::takesFocus(c.row->kind))
            return std::string(layout::tabHintText) + std::string(next->accessibleName);
    return {};
}

// cores_ and seen_ run parallel to layout::controls, index for index. The tracker keeps a
// reference to the form and pointers to its controls, so the form must outlive it and the controls
// must stay where they are.
Tracker::Tracker(const TForm1& form) : form_(form), seen_(layout::controls.size()) {
    cores_.reserve(layout::controls.size());
    for (const layout::Control& row : layout::controls)
        cores_.push_back(&row.core(form));
}

Frame Tracker::next() {
    Frame frame;
    for (std::size_t i = 0; i < layout::controls.size(); ++i)
        see(layout::controls[i], *cores_[i], i, seen_[i], frame);
    return frame;
}

void Tracker::typed(const layout::Control& box, const std::string& text) {
    // Before the first drawing there is nothing to update: see() then reports the text whatever
    // the record holds.
    for (std::size_t i = 0; i < layout::controls.size(); ++i)
        if (&layout::controls[i] == &box && seen_[i].drawn) seen_[i].text = text;
}

void Tracker::see(const layout::Control& row, const TControl& core, std::size_t index, Seen& seen,
                  Frame& frame) {
    Change change;
    change.row = &row;
    change.index = index;
    change.visible = core.Visible;
    // These comparisons must be made before the record is overwritten below. A control never drawn
    // has wasVisible false, so one that shows at the start also counts as appeared.
    const bool first = !seen.drawn;
    const bool wasVisible = seen.visible;
    change.shownOrHidden = first || core.Visible != seen.visible;
    change.appeared = core.Visible && !wasVisible;
    // Only a memo's height is read from the game; for other kinds the table's fixed height is
    // compared with itself after the first drawing.
    const int height =
        row.kind == layout::Kind::Memo ? static_cast<const TMemo&>(core).Height : row.height;
    change.moved = first || core.Left != seen.left || core.Top != seen.top || height != seen.height;
    seen.drawn = true;
    seen.visible = core.Visible;
    seen.left = core.Left;
    seen.top = core.Top;
    seen.height = height;

    switch (row.kind) {
    case layout::Kind::Label: {
        const auto& label = static_cast<const TLabel&>(core);
        // A caption changed while the label is hidden is recorded at once and told later, through
        // appeared. A new font size alone leads to a redraw but tells nothing.
        const bool newCaption = first || label.Caption != seen.caption;
        change.captionChanged = newCaption || label.FontSize != seen.fontSize;
        if (newCaption) seen.caption = label.Caption;
        seen.fontSize = label.FontSize;
        if (core.Visible && (newCaption || change.appeared)) tell(frame, label.Caption);
        break;
    }
    case layout::Kind::Edit: {
        const auto& edit = static_cast<const TEdit&>(core);
        change.textSet = first || edit.Text != seen.text;
        if (change.textSet) {
            seen.text = edit.Text;
            // A text the game writes into a box that shows is news; what the player typed is
            // not, nor the text a box brings when it appears.
            if (core.Visible && wasVisible && !first) tell(frame, edit.Text);
        }
        break;
    }
    case layout::Kind::Memo: {
        const auto& memo = static_cast<const TMemo&>(core);
        // The line count alone would mistake a refill for added lines: with 3 lines seen, a clear
        // followed by 5 new ones looks like an append from 3. The clear count tells the two apart.
        if (first) {
            change.lines = Lines::Start;
        } else if (memo.ClearCount != seen.clears || memo.Lines.size() < seen.lines) {
            change.lines = Lines::Refill;
        } else if (memo.Lines.size() > seen.lines) {
            change.lines = Lines::Append;
            // With 4 lines seen and 6 now, from is 4, and the lines at 4 and 5 are new.
            change.from = seen.lines;
        }
        seen.clears = memo.ClearCount;
        seen.lines = memo.Lines.size();
        // Its lines are told as they come, and those it holds when it shows.
        if (memo.ClearCount != seen.toldClears || memo.Lines.size() < seen.toldLines) {
            seen.toldClears = memo.ClearCount;
            seen.toldLines = 0;
        }
        // While the memo is hidden toldLines stands still, though lines moves on. If 2 lines were
        // told and 3 came while it was hidden, those 3 are told when it shows; lines already told
        // are not repeated unless the memo was cleared or shrank.
        if (core.Visible) {
            for (; seen.toldLines < memo.Lines.size(); ++seen.toldLines)
                tell(frame, memo.Lines[seen.toldLines]);
        }
        break;
    }
    case layout::Kind::Chart:
        change.chartChanged = first || form_.Chart1.Title != seen.title ||
                              !samePoints(form_.Series1.Points, seen.points);
        if (change.chartChanged) {
            seen.title = form_.Chart1.Title;
            seen.points = form_.Series1.Points;
        }
        // Bars that change while the chart already shows are redrawn but not told.
        if (change.appeared && !form_.Series1.Points.empty()) tell(frame, chartText(form_));
        break;
    case layout::Kind::Picture:
    case layout::Kind::Button:
        break;
    }

    // appeared needs no test here, because it implies shownOrHidden.
    if (change.shownOrHidden || change.moved || change.captionChanged || change.textSet ||
        change.chartChanged || change.lines != Lines::Same)
        frame.changes.push_back(change);
}

} // namespace kelvarn::screen
