/*
 * Turns each line of a scenario into a call on the form, the session or the fake platform. The run
 * loop counts lines and hands them to command, which picks a method by the first word. Form
 * handlers go through the session's dispatch, so an error raised by the game is recorded and the
 * script goes on. A mistake in the script itself leaves through fail as a ScriptError and ends the
 * run. Output appears only when the script asks for the state or the transcript.
 */
#include "runner.h"

#include "core/form/control_table.h"
#include "session/state_json.h"

#include <charconv>
#include <limits>
#include <optional>

namespace kelvarn {

namespace {

// The next word of a line and the rest after the blank that ends it.
struct Split {
    std::string_view word;
    std::string_view rest;
    bool more; // a blank followed the word
};

// Cuts at the first blank only, so a second blank stays at the front of rest. The views point into
// the caller's text. "cancel" and "cancel " both leave rest empty; only more tells them apart.
Split splitWord(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {text, {}, false};
    return {text.substr(0, blank), text.substr(blank + 1), true};
}

// The whole text has to be the number: "12x" stops at the x, before end, and yields nothing, as do
// an empty text, a leading plus or blank, and a value too large for long long.
std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The arrow keys by name.
struct NamedKey {
    std::string_view name;
    std::uint16_t code;
};
constexpr NamedKey arrowKeys[] = {
    {"Left", VK_LEFT}, {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}};

} // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

// Members are built in the order the class declares them, so platform_ exists before form_ refers
// to it and before the session can call back into this object. Keep that order.
ScriptRunner::ScriptRunner(std::ostream& out)
    : out_(out), form_(platform_), session_(form_, *this) {}

void ScriptRunner::fail(const std::string& message) const {
    throw ScriptError(line_, message);
}

void ScriptRunner::run(std::istream& script) {
    std::string line;
    while (std::getline(script, line)) {
        // Counted before any line is skipped, so that error messages give the line's position in
        // the script, blank lines and remarks included.
        ++line_;
        // A script saved with CR LF line ends reads as one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a # in the first column makes a remark. An indented line has an empty first word
        // and fails as an unknown command.
        if (line.empty() || line.front() == '#') continue;
        command(line);
    }
    out_.flush();
}

void ScriptRunner::command(std::string_view line) {
    const Split split = splitWord(line);
    const std::string_view name = split.word;
    const std::string_view rest = split.rest;
    auto noArgument = [&] {
        if (split.more) fail(quoted(name) + " takes no argument");
    };
    // The word and the optional count of "down K [N]" and "tick TIMER [N]".
    auto wordAndCount = [&](const char* what, int& times) {
        const Split args = splitWord(rest);
        if (args.word.empty()) fail(quoted(name) + " needs " + what);
        times = 1;
        if (args.more) {
            // All that follows the word must be one number, so "tick T 3 4" fails, and so does a
            // trailing blank. A count of 0 is valid and does nothing. The range is checked before
            // the cast to int.
            const auto n = parseInteger(args.rest);
            if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
                fail("the count " + quoted(args.rest) + " is no whole number from 0 up");
            times = static_cast<int>(*n);
        }
        return args.word;
    };

    if (name == "char") {
        keyPress(rest);
    } else if (name == "down") {
        int times = 1;
        const std::string_view key = wordAndCount("a key", times);
        keyDown(key, times);
    } else if (name == "type" || name == "set") {
        // The text is all that follows the blank after the box name, inner blanks included. It may
        // be empty: "set" then clears the box and "type" sends no keys.
        const Split args = splitWord(rest);
        if (args.word.empty()) fail(quoted(name) + " needs an edit box");
        if (name == "type")
            typeText(args.word, args.rest);
        else
            setText(args.word, args.rest);
    } else if (name == "click") {
        if (rest.empty()) fail("\"click\" needs a button");
        click(rest);
    } else if (name == "tick") {
        int times = 1;
        const std::string_view timer = wordAndCount("a timer", times);
        tick(timer, times);
    } else if (name == "answer") {
        // A bare "answer" gives an empty string, which differs from the nullopt that "cancel"
        // gives.
        platform_.answer(std::string(rest));
    } else if (name == "cancel") {
        noArgument();
        platform_.answer(std::nullopt);
    } else if (name == "random") {
        queueRandoms(rest);
    } else if (name == "show") {
        noArgument();
        show();
    } else if (name == "transcript") {
        noArgument();
        transcript();
    } else {
        fail("unknown command " + quoted(name));
    }
}

void ScriptRunner::keyPress(std::string_view key) {
    char c = 0;
    if (key == "Enter") {
        c = '\r';
    } else if (key == "Space") {
        c = ' ';
    } else if (key.size() == 1) {
        // Tested before the # form, so "char #" types the # itself, while "char #13" sends the
        // same carriage return as Enter.
        c = key.front();
    } else if (key.size() > 1 && key.front() == '#') {
        const auto code = parseInteger(key.substr(1));
        if (!code || *code < 0 || *code > 255)
            fail("the character code " + quoted(key) + " is not #0 to #255");
        c = static_cast<char>(static_cast<unsigned char>(*code));
    } else {
        fail("\"char\" takes one character, Enter, Space or #N, not " + quoted(key));
    }
    dispatch([&] { form_.FormKeyPress(c); });
}

void ScriptRunner::keyDown(std::string_view key, int times) {
    std::optional<std::uint16_t> code;
    for (const NamedKey& named : arrowKeys)
        if (key == named.name) code = named.code;
    if (!code) {
        const auto number = parseInteger(key);
        if (!number || *number < 0 || *number > std::numeric_limits<std::uint16_t>::max())
            fail("unknown key " + quoted(key) + ": Left, Up, Right, Down or a key code");
        code = static_cast<std::uint16_t>(*number);
    }
    // Each repeat is dispatched on its own, so an error in one key press does not hold back the
    // next.
    for (int i = 0; i < times; ++i)
        dispatch([&] { form_.FormKeyDown(*code); });
}

const ControlEntry& ScriptRunner::knownControl(std::string_view name) const {
    const ControlEntry* entry = findControl(name);
    if (!entry) fail("unknown control " + quoted(name));
    return *entry;
}

void ScriptRunner::typeText(std::string_view box, std::string_view text) {
    const ControlEntry& entry = knownControl(box);
    // Must come before std::get, which throws for a control of another kind; that would not be
    // reported as a ScriptError with its line number.
    if (entry.kind() != ControlKind::Edit) fail(quoted(box) + " is no edit box");
    TEdit& edit = form_.*std::get<TEdit TForm1::*>(entry.member);

    // The text is decoded in full before the first key is sent, so a bad backslash stops the
    // script with the box untouched.
    std::string chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            chars += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == 'r') {
            chars += '\r';
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            chars += '\\';
            ++i;
        } else {
            fail("in the text of \"type\", a backslash starts \\r or \\\\ only");
        }
    }

    for (char c : chars) {
        char key = c;
        bool typed = true;
        // A box without a key handler takes the character directly. Otherwise key is tested and
        // added as it stands after the handler, so a handler taking it by reference can replace
        // it, or drop it by setting zero.
        if (const auto* press = std::get_if<OnKeyPress>(&entry.event))
            typed = dispatch([&] { (form_.*press->handler)(key); });
        // The box takes the character after its handler, unless the handler raised an error
        // (which ends the key's handling) or the character is a carriage return.
        if (typed && key != '\r' && key != '\0') edit.Text += key;
    }
}

// Replaces the text without running a key handler, and a backslash is an ordinary character here,
// unlike in typeText.
void ScriptRunner::setText(std::string_view box, std::string_view text) {
    const ControlEntry& entry = knownControl(box);
    if (entry.kind() != ControlKind::Edit) fail(quoted(box) + " is no edit box");
    (form_.*std::get<TEdit TForm1::*>(entry.member)).Text = std::string(text);
}

void ScriptRunner::click(std::string_view button) {
    const ControlEntry& entry = knownControl(button);
    const auto* onClick = std::get_if<OnClick>(&entry.event);
    if (!onClick) fail(quoted(button) + " has no click handler");
    dispatch([&] { (form_.*onClick->handler)(); });
}

void ScriptRunner::tick(std::string_view timer, int times) {
    // Called only for its check, so a misspelt name is reported as unknown and not as a control
    // that is no timer.
    knownControl(timer);
    GameTimer* game = session_.timer(timer);
    if (!game) fail(quoted(timer) + " is no timer");
    // A disabled timer does not tick; a tick that fails leaves its timer running.
    for (int i = 0; i < times && game->core->Enabled; ++i)
        session_.tick(*game);
}

void ScriptRunner::queueRandoms(std::string_view values) {
    if (values.empty()) fail("\"random\" needs at least one value");
    std::string_view rest = values;
    for (;;) {
        const Split split = splitWord(rest);
        const auto value = parseInteger(split.word);
        if (!value || *value < std::numeric_limits<int>::min() ||
            *value > std::numeric_limits<int>::max())
            fail("the random value " + quoted(split.word) + " is no whole number");
        // Values are queued as they are read: "random 4 x" has already queued 4 when x stops the
        // script.
        platform_.queueRandom(static_cast<int>(*value));
        if (!split.more) break;
        rest = split.rest;
    }
}

void ScriptRunner::show() {
    out_ << stateJson(form_, platform_.clock()) << '\n';
}

void ScriptRunner::transcript() {
    for (const std::string& event : platform_.takeTranscript())
        out_ << event << '\n';
}

} // namespace kelvarn
