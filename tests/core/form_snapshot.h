// Everything the game keeps, written out as named values, so that a test can say exactly what a
// handler changed and what it left alone. The values come from the window's own table of its
// fields, so a control or global added there is in every snapshot.
#pragma once

#include "core/form/control_table.h"
#include "core/form/form.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvarn::formstate {

using Snapshot = std::map<std::string, std::string>;

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + ":";
    for (const auto& line : lines)
        out += "[" + line + "]";
    return out;
}

// A global under its name; an array entry by entry as "Name[1]", "Name[1][2]", ... from 1.
template <class T> void put(Snapshot& s, const std::string& name, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        s[name] = value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        s[name] = std::to_string(value);
    } else if constexpr (std::is_same_v<T, TextFile>) {
        // A file variable's binding is game state; whether a file stays open after its use is
        // not.
        s[name + ".name"] = value.name();
    } else {
        for (std::size_t i = 0; i < value.size(); ++i)
            put(s, name + "[" + std::to_string(i + 1) + "]", value[i]);
    }
}

inline Snapshot snapshot(const TForm1& f) {
    Snapshot s;
    forEachControl(f, [&s](const ControlEntry& entry, const auto& c) {
        using T = std::remove_cvref_t<decltype(c)>;
        const std::string n(entry.name);
        if constexpr (std::is_base_of_v<TControl, T>) {
            s[n + ".Visible"] = c.Visible ? "true" : "false";
            s[n + ".Left"] = std::to_string(c.Left);
            s[n + ".Top"] = std::to_string(c.Top);
        }
        if constexpr (std::is_same_v<T, TLabel>) {
            s[n + ".Caption"] = c.Caption;
            s[n + ".FontSize"] = std::to_string(c.FontSize);
        } else if constexpr (std::is_same_v<T, TEdit>) {
            s[n + ".Text"] = c.Text;
        } else if constexpr (std::is_same_v<T, TMemo>) {
            s[n + ".Lines"] = joined(c.Lines);
            s[n + ".Height"] = std::to_string(c.Height);
            s[n + ".ClearCount"] = std::to_string(c.ClearCount);
        } else if constexpr (std::is_same_v<T, TChart>) {
            s[n + ".View3D"] = c.View3D ? "true" : "false";
            s[n + ".Title"] = joined(c.Title);
        } else if constexpr (std::is_same_v<T, TBarSeries>) {
            s[n + ".Points"] = std::to_string(c.Points.size());
        } else if constexpr (std::is_same_v<T, TTimer>) {
            s[n + ".Enabled"] = c.Enabled ? "true" : "false";
            s[n + ".Interval"] = std::to_string(c.Interval);
        }
    });
    forEachGlobal(
        f, [&s](const GlobalEntry& entry, const auto& g) { put(s, std::string(entry.name), g); });
    return s;
}

// The names of the values that differ between two snapshots, in name order.
inline std::vector<std::string> changed(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> names;
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        if (it == before.end() || it->second != value) names.push_back(name);
    }
    return names;
}

// A list of names in the order that `changed` gives them.
inline std::vector<std::string> names(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace kelvarn::formstate
