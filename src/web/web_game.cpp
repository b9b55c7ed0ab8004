#include "web/web_game.h"

#include "core/form/control_table.h"
#include "session/screen.h"
#include "session/state_json.h"
#include "view/chart.h"
#include "view/game_text.h"
#include "view/keyboard.h"
#include "view/keys.h"
#include "view/layout.h"
#include "view/placement.h"
#include "web/page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarn {

namespace {

std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// A game text as the page shows it, in a JSON string.
std::string displayJson(std::string_view text) {
    return jsonString(text::displayText(text));
}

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

std::string colour(layout::Colour c) {
    return "\"rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           ")\"";
}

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

// The layout table, the window's own rows and the titles, for the page to build its controls.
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
        out += jsonString(keys::namedKeys[static_cast<std::size_t>(keys::typingKeys[i].key)].name);
    }
    out += ']';
    out += ",\"controls\":[";
    bool first = true;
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
        out += std::holds_alternative<OnKeyPress>(c.entry().event) ? "true" : "false";
        out += '}';
    }
    out += "]}";
    return out;
}

// What changed since the page last drew the window, and what it tells a screen reader: for each
// control named, its place and whether it shows, and whatever else of it is new.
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
        out += ",\"l\":" + std::to_string(core.Left);
        out += ",\"t\":" + std::to_string(core.Top);
        switch (row.kind) {
        case layout::Kind::Label:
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
            if (change.lines == screen::Lines::Same) break;
            const bool append = change.lines == screen::Lines::Append;
            out += ",\"m\":";
            out += change.lines == screen::Lines::Start ? "\"start\""
                   : append                             ? "\"append\""
                                                        : "\"refill\"";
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
            std::vector<double> values;
            for (std::size_t i = 0; i < form.Series1.Points.size(); ++i) {
                const TChartPoint& p = form.Series1.Points[i];
                if (i > 0) out += ',';
                out += "[" + screen::number(p.X) + "," + screen::number(p.Y) + "]";
                values.push_back(p.Y);
            }
            // The axes the desktop's chart takes for these values.
            const chart::Axis axis = chart::valueAxis(values);
            const chart::IndexRange index = chart::indexRange(values.size());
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
    for (std::size_t i = 0; i < frame.told.size(); ++i) {
        if (i > 0) out += ',';
        out += jsonString(frame.told[i]);
    }
    out += "]}";
    return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(
            line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    return fields;
}

// The first character of a UTF-8 text, as the 8-bit character a key handler gets: Latin-1
// where it fits, '?' otherwise.
char keyCharacter(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return static_cast<char>(lead);
    if ((lead == 0xC2 || lead == 0xC3) && text.size() >= 2)
        return static_cast<char>(((lead & 0x1F) << 6) |
                                 (static_cast<unsigned char>(text[1]) & 0x3F));
    return '?';
}

// The one character of a UTF-8 text that holds exactly one, or 0.
char32_t onlyCharacter(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() != length) return 0;
    char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
    return c;
}

// What a key types, as a window's key handler gets it: the character, or the control
// character of a named key that types one; 0 for a key that types nothing.
char typedCharacter(const std::string& key, bool control) {
    if (const char named = keys::namedKeyCharacter(key)) return named;
    if (onlyCharacter(key) == 0) return 0;
    char c = keyCharacter(key);
    // Control with a letter types the letter's control character.
    if (control && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        c = static_cast<char>(c & 0x1F);
    return c;
}

} // namespace

WebGame::WebGame(std::string applicationTitle)
    : title_(std::move(applicationTitle)), form_(platform_), session_(form_, *this) {
    platform_.recordTo(this);
}

void WebGame::record(const std::string& line, Recorded kind) {
    page::script(line, kind == Recorded::Event    ? page::ScriptLine::Event
                       : kind == Recorded::Nested ? page::ScriptLine::Nested
                                                  : page::ScriptLine::Answer);
}

void WebGame::run() {
    page::layout(layoutJson(title_));
    for (;;) {
        sync();
        page::setIdle(true);
        const double wait = session_.untilNextTick();
        if (wait != 0) page::waitForEvent(wait);
        page::setIdle(false);
        for (std::string event = page::nextEvent(); !event.empty(); event = page::nextEvent())
            handleEvent(event);
        tickDue();
    }
}

void WebGame::sync() {
    // The window takes the focus back from a control that the game hides.
    std::string focused = page::focused();
    if (!focused.empty()) {
        const layout::Control* row = layout::find(focused);
        if (row && !keyboard::focusAfterChange(form_, row)) {
            page::focus("");
            focused.clear();
        }
    }
    // Only what changed goes to the page.
    screen::Frame frame = session_.changes();
    // A box or button that appears while the window itself has the focus is told of.
    if (focused.empty()) {
        if (std::string hint = screen::tabHint(form_, frame); !hint.empty())
            frame.told.push_back(std::move(hint));
    }
    if (!frame.empty()) page::render(changesJson(form_, frame));
    session_.followTimers();
}

double WebGame::now() {
    return page::now();
}

void WebGame::showError(const std::string& text) {
    page::note("error " + text);
    runBox("error", title_, text, "", nullptr);
}

void WebGame::handleEvent(const std::string& event) {
    const std::vector<std::string> fields = splitTabs(event);
    const std::string& kind = fields[0];
    if (kind == "key") {
        handleKey(fields);
    } else if (kind == "click" && fields.size() >= 2) {
        click(fields[1]);
    } else if (kind == "text" && fields.size() >= 3) {
        // What the player typed into a box goes into the game at once.
        if (const layout::Control* row = layout::find(fields[1]);
            row && row->kind == layout::Kind::Edit)
            session_.setText(*row, fields[2]);
    } else if (kind == "focus" && fields.size() >= 2) {
        const layout::Control* row = layout::find(fields[1]);
        if (row && keyboard::takesFocus(row->kind) && row->core(form_).Visible)
            page::focus(fields[1]);
    } else if (kind == "state") {
        page::note("show " + stateJson(form_, 0));
    }
}

void WebGame::click(const std::string& name) {
    const layout::Control* row = layout::find(name);
    // A button that the game hid meanwhile takes no click.
    if (!row || row->kind != layout::Kind::Button || !row->core(form_).Visible) return;
    session_.click(*row);
}

// key KEY CODE SHIFT CONTROL ALT: a key the page held for the game (KeyboardEvent.key and
// .code, and the modifiers as 0 or 1).
void WebGame::handleKey(const std::vector<std::string>& fields) {
    if (fields.size() < 6) return;
    const std::string& key = fields[1];
    const bool keypad = fields[2].rfind("Numpad", 0) == 0;
    const bool shift = fields[3] == "1";
    const bool control = fields[4] == "1";
    const bool alt = fields[5] == "1";
    const char character = typedCharacter(key, control);
    std::uint16_t code = keys::namedKeyCode(key);
    if (code == 0)
        if (const char32_t c = onlyCharacter(key)) code = keys::characterKeyCode(c, keypad);
    const keyboard::Press press{.code = code,
                                .shift = shift,
                                .controlOrAlt = control || alt,
                                .typesCharacter = character != 0};

    const std::string focusName = page::focused();
    const layout::Control* focus = focusName.empty() ? nullptr : layout::find(focusName);
    if (focus && !focus->core(form_).Visible) focus = nullptr;

    const GameSession::KeyOutcome outcome = session_.pressKey(focus, press, character);
    switch (outcome.action) {
    case keyboard::Action::WindowHandlers:
        break;
    case keyboard::Action::BoxHandlerThenBox: {
        // The box's handler has seen the character; now the box takes it.
        const auto& edit = static_cast<const TEdit&>(focus->core(form_));
        std::string text = page::applyKey(std::string(focus->name), key, 0);
        if (text != edit.Text) session_.setText(*focus, std::move(text));
        sync();
        break;
    }
    case keyboard::Action::Control:
        if (focus) {
            const std::string text = page::applyKey(std::string(focus->name), key, 0);
            if (focus->kind == layout::Kind::Edit &&
                text != static_cast<const TEdit&>(focus->core(form_)).Text)
                session_.setText(*focus, text);
        }
        break;
    case keyboard::Action::Click:
        click(std::string(focus->name));
        break;
    case keyboard::Action::FocusNext:
    case keyboard::Action::FocusPrevious:
        if (outcome.focusTo) page::focus(std::string(outcome.focusTo->name));
        break;
    }
}

bool WebGame::runBox(const char* kind, const std::string& title, const std::string& text,
                     const std::string& deflt, std::string* typed, const std::string& again) {
    // Keys and clicks held for the window until now reach it while the box is open, which
    // keeps them from the game.
    page::dropWindowInput();
    page::openBox(kind, text::displayText(title), text::displayText(text), text::displayText(deflt),
                  again);
    if (typed) placeInputBox();
    // The timers go on ticking while a box is open.
    while (!page::waitForBox(session_.untilNextTick()))
        tickDue();
    const bool accepted = page::boxAccepted();
    if (typed) *typed = page::boxText();
    return accepted;
}

// A code box opens where it covers neither the codefield memo nor the chart, from which the
// player reads the code, and stays in the page; otherwise it would open centred on the window.
void WebGame::placeInputBox() {
    const page::Geometry g = page::geometry();
    std::vector<placement::Rect> clear;
    for (const layout::Control& row : layout::controls) {
        if (row.kind != layout::Kind::Memo && row.kind != layout::Kind::Chart) continue;
        const TControl& core = row.core(form_);
        if (!core.Visible) continue;
        const int height =
            row.kind == layout::Kind::Memo ? static_cast<const TMemo&>(core).Height : row.height;
        clear.push_back({g.clientLeft + core.Left, g.clientTop + core.Top, row.width, height});
    }
    const placement::Point centred{g.clientLeft + (layout::clientWidth - g.boxWidth) / 2,
                                   g.clientTop + (layout::clientHeight - g.boxHeight) / 2};
    const placement::Point at = placement::placeBox({0, 0, g.viewportWidth, g.viewportHeight},
                                                    clear, g.boxWidth, g.boxHeight, centred);
    page::moveBox(at.x, at.y);
}

void WebGame::pause(int ms) {
    // The pause counts from its call: drawing what the handler changed is part of it, so that
    // a tick that pauses does not last its pause and its drawing one after the other.
    const double end = page::now() + ms;
    // Everything the handler changed so far is on screen before the pause.
    sync();
    if (ms <= 0) return;
    session_.pauseBegins();
    page::sleepUntil(end);
    session_.pauseEnds();
}

void WebGame::message(const std::string& text) {
    sync();
    runBox("message", title_, text, "", nullptr);
}

std::optional<std::string> WebGame::input(const std::string& caption, const std::string& prompt,
                                          const std::string& deflt, bool again) {
    sync();
    std::string typed;
    // A box that opens again straight after it was answered says why, to a player who cannot
    // see that it is the same box again.
    if (!runBox("input", caption, prompt, deflt, &typed,
                again ? std::string(layout::boxAgainText) : std::string()))
        return std::nullopt;
    return typed;
}

} // namespace kelvarn
