// Everything the game keeps, written out as named values, so that a test can say exactly what a
// handler changed and what it left alone.
#pragma once

#include "app/form.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kelvarn::formstate {

using Snapshot = std::map<std::string, std::string>;

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + ":";
    for (const auto& line : lines)
        out += "[" + line + "]";
    return out;
}

inline Snapshot snapshot(const TForm1& f) {
    Snapshot s;
    auto control = [&s](const std::string& n, const TControl& c) {
        s[n + ".Visible"] = c.Visible ? "true" : "false";
        s[n + ".Left"] = std::to_string(c.Left);
        s[n + ".Top"] = std::to_string(c.Top);
    };
    auto label = [&](const std::string& n, const TLabel& c) {
        control(n, c);
        s[n + ".Caption"] = c.Caption;
        s[n + ".FontSize"] = std::to_string(c.FontSize);
    };
    auto edit = [&](const std::string& n, const TEdit& c) {
        control(n, c);
        s[n + ".Text"] = c.Text;
    };
    auto memo = [&](const std::string& n, const TMemo& c) {
        control(n, c);
        s[n + ".Lines"] = joined(c.Lines);
        s[n + ".Height"] = std::to_string(c.Height);
        s[n + ".ClearCount"] = std::to_string(c.ClearCount);
    };
    auto timer = [&s](const std::string& n, const TTimer& t) {
        s[n + ".Enabled"] = t.Enabled ? "true" : "false";
        s[n + ".Interval"] = std::to_string(t.Interval);
    };

    label("Label1", f.Label1);
    edit("edtentername", f.edtentername);
    label("labentername", f.labentername);
    label("Label3", f.Label3);
    label("labdecoding", f.labdecoding);
    control("btndecode", f.btndecode);
    control("btnshow", f.btnshow);
    control("btnAss", f.btnAss);
    label("labBegin", f.labBegin);
    control("btntake", f.btntake);
    control("Boston", f.Boston);
    control("Heli", f.Heli);
    timer("Timer1", f.Timer1);
    label("labexpl", f.labexpl);
    control("Backgroundout", f.Backgroundout);
    memo("MemoCoded", f.MemoCoded);
    memo("Memotrans", f.Memotrans);
    control("Backgroundin", f.Backgroundin);
    control("player", f.player);
    control("btnagain", f.btnagain);
    memo("Memcode", f.Memcode);
    control("Hacking", f.Hacking);
    memo("Cubexpl", f.Cubexpl);
    edit("Password", f.Password);
    edit("Cube1", f.Cube1);
    edit("Cube2", f.Cube2);
    edit("Cube3", f.Cube3);
    edit("Formula1", f.Formula1);
    edit("Formula2", f.Formula2);
    edit("Formula3", f.Formula3);
    edit("Cube4", f.Cube4);
    edit("Cube5", f.Cube5);
    edit("Cube6", f.Cube6);
    edit("Formula4", f.Formula4);
    edit("Formula5", f.Formula5);
    edit("Formula6", f.Formula6);
    control("getpassword", f.getpassword);
    edit("PWD", f.PWD);
    control("Chart1", f.Chart1);
    s["Chart1.View3D"] = f.Chart1.View3D ? "true" : "false";
    s["Chart1.Title"] = joined(f.Chart1.Title);
    s["Series1.Points"] = std::to_string(f.Series1.Points.size());
    control("MovinGuard1", f.MovinGuard1);
    control("MovinGuard2", f.MovinGuard2);
    timer("Timer2", f.Timer2);
    timer("Timer3", f.Timer3);

    s["Codename"] = f.Codename;
    for (std::size_t i = 0; i < f.CodefieldBars.size(); ++i)
        s["CodefieldBars[" + std::to_string(i + 1) + "]"] = std::to_string(f.CodefieldBars[i]);
    for (std::size_t i = 0; i < f.CodedLines.size(); ++i)
        s["CodedLines[" + std::to_string(i + 1) + "]"] = f.CodedLines[i];
    for (std::size_t i = 0; i < f.TranslationLines.size(); ++i)
        s["TranslationLines[" + std::to_string(i + 1) + "]"] = f.TranslationLines[i];
    for (std::size_t side = 0; side < f.CubeNumbers.size(); ++side)
        for (std::size_t k = 0; k < f.CubeNumbers[side].size(); ++k)
            s["CubeNumbers[" + std::to_string(side + 1) + "][" + std::to_string(k + 1) + "]"] =
                std::to_string(f.CubeNumbers[side][k]);
    // A file variable's binding is game state; whether a file stays open after its use is not.
    s["CodedFile.name"] = f.CodedFile.name();
    s["TranslationFile.name"] = f.TranslationFile.name();
    s["BriefingFile.name"] = f.BriefingFile.name();
    s["Door1File.name"] = f.Door1File.name();
    s["Door2File.name"] = f.Door2File.name();
    s["PlanFile.name"] = f.PlanFile.name();
    s["CubeFile.name"] = f.CubeFile.name();
    s["PlanLine"] = f.PlanLine;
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
