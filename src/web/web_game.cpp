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
#include "web/page_json.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarn {

namespace {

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
