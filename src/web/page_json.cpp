/*
 * Writes the two JSON texts that the page draws from, by appending to a string piece by piece.
 * layoutJson describes the fixed table of controls; changesJson describes one frame, where the
 * frame says which controls changed and in what way, and the values themselves are read from the
 * form at the time of the call. Texts from the form pass through displayJson, and other free text
 * through jsonString alone. Separators and brackets are placed by hand, so each branch must leave
 * the text ready for what follows it.
 */
#include "web/page_json.h"

#include "core/form/control_table.h"
#include "session/state_json.h"
#include "view/chart.h"
#include "view/game_text.h"
#include "view/keys.h"
#include "view/layout.h"

#include <cstdio>
#include <string_view>
#include <variant>

namespace kelvarn {

namespace {

// The result carries its own quotation marks, so callers add none around it.
std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// A game text as the page shows it, in a JSON string.
std::string displayJson(std::string_view text) {
    return jsonString(text::displayText(text));
}

// The switch has no default, so a compiler can warn when a new kind lacks a name; the last return
// covers a value outside the enumeration.
std::string_view kindName(layout::Kind kind) {
    switch (kind) {
    case layout::Kind::Label:
        return "label";
    case layout::Kind::Picture:
        return "picture";
    case layout::Kind::Edit:
        return "edit";
    case layout::Kind::Button:
        return "button";
    case layout::Kind::Memo:
        return "memo";
    case layout::Kind::Chart:
        return "chart";
    }
    return "label";
}

// Gives a CSS colour with its quotes: 255, 128, 0 becomes "rgb(255,128,0)".
std::string colour(layout::Colour c) {
    return "\"rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")\"";
}

// Seventeen significant digits bring back exactly the same double when read, at the price of forms
// such as 0.10000000000000001 for 0.1. The longest finite value takes 24 characters, well within
// the buffer. Pass finite values only, as JSON has no infinity or NaN.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// How the chart is drawn, from the table the desktop's chart reads too.
std::string chartStyleJson() {
    std::string out = "{\"bar\":" + colour(chart::barColour);
    out += ",\"connector\":" + colour(chart::connectorColour);
    out += ",\"text\":" + colour(chart::textColour);
    out += ",\"markFill\":" + colour(chart::markFill);
    out += ",\"axisLine\":" + colour(chart::axisLineColour);
    out += ",\"grid\":" + colour(chart::gridColour);
    out += ",\"font\":" + jsonString(chart::font);
    out += ",\"titlePixels\":" + std::to_string(chart::titlePixels);
    out += ",\"labelPixels\":" + std::to_string(chart::labelPixels);
    out += ",\"barWidth\":" + number(chart::barWidth);
    out += ",\"connectorLength\":" + std::to_string(chart::connectorLength);
    return out + '}';
}

} // namespace

std::string layoutJson(const std::string& applicationTitle) {
    std::string out = "{\"windowTitle\":" + jsonString(layout::windowTitle);
    out += ",\"applicationTitle\":" + jsonString(applicationTitle);
    out += ",\"accessibleName\":" + jsonString(layout::windowAccessibleName);
    out += ",\"accessibleDescription\":" + jsonString(layout::windowAccessibleDescription);
    out += ",\"clientWidth\":" + std::to_string(layout::clientWidth);
    out += ",\"clientHeight\":" + std::to_string(layout::clientHeight);
    out += ",\"windowFont\":" + jsonString(layout::windowFont);
    out += ",\"windowFontPixels\":" + std::to_string(layout::windowFontPixels);
    out += ",\"chart\":" + chartStyleJson();
    // The named keys that type a character: a box's key handler sees them.
    out += ",\"typingKeys\":[";
    for (std::size_t i = 0; i < keys::typingKeys.size(); ++i) {
        if (i > 0) out += ',';
        // The key's enumerator serves as an index, so namedKeys must stay in the order of that
        // enumeration.
        out += jsonString(keys::namedKeys[static_cast<std::size_t>(keys::typingKeys[i].key)].name);
    }
    out += ']';
    out += ",\"controls\":[";
    bool first = true;
    // Counted by index because stackingLevel takes the row's number; the controls go out in table
    // order.
    for (std::size_t row = 0; row < layout::controls.size(); ++row) {
        const layout::Control& c = layout::controls[row];
        if (!first) out += ',';
        first = false;
        out += "{\"name\":" + jsonString(c.name);
        out += ",\"kind\":\"" + std::string(kindName(c.kind)) + "\"";
        out += ",\"width\":" + std::to_string(c.width);
        out += ",\"height\":" + std::to_string(c.height);
        out += ",\"fontFamily\":" + jsonString(c.fontFamily);
        out += ",\"fontPixels\":" + std::to_string(c.fontPixels);
        out += ",\"text\":" + colour(c.text);
        out += ",\"back\":" + colour(c.back);
        out += ",\"tabOrder\":" + std::to_string(c.tabOrder);
        out += ",\"stacking\":" + std::to_string(layout::stackingLevel(row));
        out += ",\"caption\":" + jsonString(c.caption);
        out += ",\"pictureWidth\":" + std::to_string(c.pictureWidth);
        out += ",\"pictureHeight\":" + std::to_string(c.pictureHeight);
        out += ",\"accessibleName\":" + jsonString(c.accessibleName);
        out += ",\"accessibleDescription\":" + jsonString(c.accessibleDescription);
        out += ",\"keyPress\":";
        // The alternative held by the entry's event variant decides this, so a control with
        // another kind of handler, or none, gives false.
        out += std::holds_alternative<OnKeyPress>(c.entry().event) ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}

std::string changesJson(const TForm1& form, const screen::Frame& frame) {
    std::string out = "{\"changes\":[";
    bool first = true;
    for (const screen::Change& change : frame.changes) {
        const layout::Control& row = *change.row;
        const TControl& core = row.core(form);
        if (!first) out += ',';
        first = false;
        out += "{\"i\":" + std::to_string(change.index);
        out += ",\"v\":";
        out += core.Visible ? "true" : "false";
        // Visibility and position go out with every change, whichever part of the control changed.
        out += ",\"l\":" + std::to_string(core.Left);
        out += ",\"t\":" + std::to_string(core.Top);
        // The casts below are unchecked: row.kind must match the real class of the control that
        // row.core returns.
        switch (row.kind) {
        case layout::Kind::Label:
            // The pixel size travels only with a caption, so a new font size reaches the page when
            // captionChanged is set.
            if (change.captionChanged) {
                const auto& label = static_cast<const TLabel&>(core);
                out += ",\"c\":" + displayJson(label.Caption);
                out += ",\"px\":" + std::to_string(layout::labelPixels(label.FontSize));
            }
            break;
        case layout::Kind::Edit:
            if (change.textSet)
                out += ",\"x\":" + displayJson(static_cast<const TEdit&>(core).Text);
            break;
        case layout::Kind::Memo: {
            const auto& memo = static_cast<const TMemo&>(core);
            out += ",\"h\":" + std::to_string(memo.Height);
            // Leaves only the switch, so the height is still sent and the object still gets its
            // closing brace.
            if (change.lines == screen::Lines::Same) break;
            const bool append = change.lines == screen::Lines::Append;
            out += ",\"m\":";
            out += change.lines == screen::Lines::Start ? "\"start\""
                   : append                             ? "\"append\""
                                                        : "\"refill\"";
            // Only an append names its first line; start and refill send the whole memo. With five
            // lines and from at 3, the page gets "f":3 and the lines at indexes 3 and 4.
            if (append) out += ",\"f\":" + std::to_string(change.from);
            out += ",\"lines\":[";
            for (std::size_t i = append ? change.from : 0; i < memo.Lines.size(); ++i) {
                if (i > (append ? change.from : 0)) out += ',';
                out += displayJson(memo.Lines[i]);
            }
            out += ']';
            break;
        }
        case layout::Kind::Chart: {
            if (!change.chartChanged) break;
            out += ",\"title\":[";
            for (std::size_t i = 0; i < form.Chart1.Title.size(); ++i) {
                if (i > 0) out += ',';
                out += displayJson(form.Chart1.Title[i]);
            }
            out += "],\"points\":[";
            // Gathers the Y values as unformatted doubles while the points are written, so that
            // the value axis is worked out from exactly the points sent.
            std::vector<double> values;
            for (std::size_t i = 0; i < form.Series1.Points.size(); ++i) {
                const TChartPoint& p = form.Series1.Points[i];
                if (i > 0) out += ',';
                out += "[" + screen::number(p.X) + "," + screen::number(p.Y) + "]";
                values.push_back(p.Y);
            }
            // The axes the desktop's chart takes for these values.
            const chart::Axis axis = chart::valueAxis(values);
            // The index range depends on the number of points alone, not on their X values.
            const chart::IndexRange index = chart::indexRange(values.size());
            // Each piece first closes the array before it: here the points, and on the next append
            // the axis.
            out += "],\"axis\":[" + number(axis.low) + "," + number(axis.high) + "," +
                   number(axis.step);
            out += "],\"index\":[" + number(index.low) + "," + number(index.high) + ']';
            break;
        }
        case layout::Kind::Picture:
        case layout::Kind::Button:
            break;
        }
        out += '}';
    }
    out += "],\"told\":[";
    // These texts are escaped but not passed through displayText, unlike the captions and lines
    // above. A frame with nothing in it gives {"changes":[],"told":[]}.
    for (std::size_t i = 0; i < frame.told.size(); ++i) {
        if (i > 0) out += ',';
        out += jsonString(frame.told[i]);
    }
    out += "]}";
    return out;
}

} // namespace kelvarn
