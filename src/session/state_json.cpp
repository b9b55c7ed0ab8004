/*
 * Writes the form's clock, controls, timers and globals as one JSON text, appended piece by piece
 * to a single string. The tables of controls and globals are walked and each entry's C++ type
 * picks, at compile time, how its value is written. ObjectWriter ties braces to scopes: an object
 * closes when its writer is destroyed, so an inner writer must be gone before the outer one adds
 * its next key. appendJsonString turns arbitrary bytes into valid JSON strings, for keys and
 * values alike.
 */
#include "session/state_json.h"

#include "core/form/control_table.h"
#include "view/game_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace kelvarn {

namespace {

void appendEscapedByte(std::string& out, unsigned char c) {
    constexpr const char* hex = "0123456789abcdef";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

void appendNumber(std::string& out, double value) {
    // JSON has no notation for infinities or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 32> buffer{};
    // Whole values (every value the game keeps) as integers; emscripten's library has no
    // to_chars for floating point, so there the rest come as printf writes them.
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        // The bound of 1e15 keeps the cast well within long long, and doubles of that size hold
        // whole numbers exactly. 8.0 is written as 8, and negative zero as 0.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          static_cast<long long>(value));
        out.append(buffer.data(), result.ptr);
        return;
    }
#ifdef __EMSCRIPTEN__
    // Seventeen significant digits are enough to read the same double back, and at most 24
    // characters long.
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    out.append(buffer.data(), static_cast<std::size_t>(length));
#else
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // 2.5 for example. It writes no terminator, so the end comes from result.ptr.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
#endif
}

// Do not pass a string literal to appendValue: a pointer converts to bool before it converts to
// std::string, and the output would be true.
void appendValue(std::string& out, bool value) {
    out += value ? "true" : "false";
}
void appendValue(std::string& out, int value) {
    out += std::to_string(value);
}
void appendValue(std::string& out, std::uint32_t value) {
    out += std::to_string(value);
}
void appendValue(std::string& out, const std::string& value) {
    appendJsonString(out, value);
}

// Elements that are neither numbers nor strings are taken as ranges themselves, so nested arrays
// come out as [[1,2],[3]]. An empty range gives [].
template <class Range> void appendArray(std::string& out, const Range& range) {
    out += '[';
    bool first = true;
    for (const auto& item : range) {
        if (!first) out += ',';
        first = false;
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(item)>> ||
                      std::is_same_v<std::remove_cvref_t<decltype(item)>, std::string>)
            appendValue(out, item);
        else
            appendArray(out, item);
    }
    out += ']';
}

// Writes the members of one JSON object, with the commas between them.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    // A copy would write a second closing brace when destroyed.
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // Returns the output string positioned after the colon; the caller must append exactly one
    // value before asking for the next key.
    std::string& key(std::string_view name) {
        if (!first_) out_ += ',';
        first_ = false;
        appendJsonString(out_, name);
        out_ += ':';
        return out_;
    }
    template <class T> void member(std::string_view name, const T& value) {
        appendValue(key(name), value);
    }

private:
    std::string& out_;
    bool first_ = true;
};

void appendPlace(ObjectWriter& o, const TControl& c) {
    o.member("Visible", c.Visible);
    o.member("Left", c.Left);
    o.member("Top", c.Top);
}

void appendPoints(std::string& out, const TBarSeries& series) {
    out += '[';
    bool first = true;
    for (const TChartPoint& p : series.Points) {
        if (!first) out += ',';
        first = false;
        // Destroyed at the end of each pass, which closes this point's brace before the next pass
        // adds its comma.
        ObjectWriter o(out);
        // Doubles go through appendNumber because appendValue has no overload for them, and the
        // call would be ambiguous.
        appendNumber(o.key("X"), p.X);
        appendNumber(o.key("Y"), p.Y);
        o.member("Label", p.Label);
        o.member("Color", p.Color);
    }
    out += ']';
}

void appendControl(std::string& out, const TForm1& form, const auto& control) {
    using T = std::remove_cvref_t<decltype(control)>;
    ObjectWriter o(out);
    appendPlace(o, control);
    if constexpr (std::is_same_v<T, TLabel>) {
        o.member("Caption", control.Caption);
        o.member("FontSize", control.FontSize);
    } else if constexpr (std::is_same_v<T, TEdit>) {
        o.member("Text", control.Text);
    } else if constexpr (std::is_same_v<T, TMemo>) {
        appendArray(o.key("Lines"), control.Lines);
        o.member("Height", control.Height);
    } else if constexpr (std::is_same_v<T, TChart>) {
        o.member("View3D", control.View3D);
        appendArray(o.key("Title"), control.Title);
        // The chart's one series is drawn on it and shown with it.
        appendPoints(o.key("Series1"), form.Series1);
    } else {
        // A control type not handled above stops the build here instead of being written with
        // nothing but its place.
        static_assert(std::is_same_v<T, TImage> || std::is_same_v<T, TButton>);
    }
}

} // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // These two are printable, so the range test below would let them through unescaped and
        // break the string.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            appendEscapedByte(out, c);
            ++i;
        } else if (const std::size_t length = text::utf8Length(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            appendEscapedByte(out, c);
            ++i;
        }
    }
    out += '"';
}

std::string stateJson(const TForm1& form, std::int64_t clock) {
    std::string out;
    {
        // The inner block ends before the return, so that the writer's destructor has added the
        // last brace when the string is handed back.
        ObjectWriter state(out);
        // key() returns the output string itself, so the digits land straight after the colon,
        // without quotes.
        state.key("clock") += std::to_string(clock);
        {
            ObjectWriter controls(state.key("controls"));
            // Entries of the table that are not TControl are passed over before a key is written,
            // so no name is left without a value.
            forEachControl(form, [&](const ControlEntry& entry, const auto& control) {
                using T = std::remove_cvref_t<decltype(control)>;
                if constexpr (std::is_base_of_v<TControl, T>)
                    appendControl(controls.key(entry.name), form, control);
            });
        }
        {
            ObjectWriter timers(state.key("timers"));
            forEachControl(form, [&](const ControlEntry& entry, const auto& control) {
                using T = std::remove_cvref_t<decltype(control)>;
                if constexpr (std::is_same_v<T, TTimer>) {
                    ObjectWriter timer(timers.key(entry.name));
                    timer.member("Enabled", control.Enabled);
                    timer.member("Interval", control.Interval);
                }
            });
        }
        {
            ObjectWriter globals(state.key("globals"));
            // Strings are written as strings and other globals as arrays. A single number would
            // not compile here, since appendArray needs something it can loop over.
            forEachGlobal(form, [&](const GlobalEntry& entry, const auto& global) {
                using T = std::remove_cvref_t<decltype(global)>;
                // The file variables are the reader's own business: a name and a position.
                if constexpr (std::is_same_v<T, std::string>)
                    globals.member(entry.name, global);
                else if constexpr (!std::is_same_v<T, TextFile>)
                    appendArray(globals.key(entry.name), global);
            });
        }
    }
    return out;
}

} // namespace kelvarn
