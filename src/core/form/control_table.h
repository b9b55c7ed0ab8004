// The window's fields by name: every control with its event, and every global, each in the
// window's order of declaration. Tools, tests and the view find a control or a global here
// instead of keeping lists of their own.
#pragma once

#include "core/form/form.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kelvarn {

// The field of a control, by kind. The order of the alternatives is the order of ControlKind.
using ControlMember =
    std::variant<TLabel TForm1::*, TEdit TForm1::*, TButton TForm1::*, TImage TForm1::*,
                 TMemo TForm1::*, TChart TForm1::*, TBarSeries TForm1::*, TTimer TForm1::*>;

enum class ControlKind { Label, Edit, Button, Image, Memo, Chart, BarSeries, Timer };

// The event of a control and the handler that it calls.
struct OnClick {
    void (TForm1::*handler)();
    bool operator==(const OnClick&) const = default;
};
struct OnKeyPress {
    void (TForm1::*handler)(char&);
    bool operator==(const OnKeyPress&) const = default;
};
struct OnTimer {
    void (TForm1::*handler)();
    bool operator==(const OnTimer&) const = default;
};
using ControlEvent = std::variant<std::monostate, OnClick, OnKeyPress, OnTimer>;

struct ControlEntry {
    std::string_view name;
    ControlMember member;
    ControlEvent event{};

    constexpr ControlKind kind() const { return static_cast<ControlKind>(member.index()); }
};

// The 40 controls, the chart's series and the three timers.
inline constexpr auto controlTable = std::to_array<ControlEntry>({
    {"Label1", &TForm1::Label1},
    {"edtentername", &TForm1::edtentername, OnKeyPress{&TForm1::edtenternameKeyPress}},
    {"labentername", &TForm1::labentername},
    {"Label3", &TForm1::Label3},
    {"labdecoding", &TForm1::labdecoding},
    {"btndecode", &TForm1::btndecode, OnClick{&TForm1::btndecodeClick}},
    {"btnshow", &TForm1::btnshow, OnClick{&TForm1::btnshowClick}},
    {"btnAss", &TForm1::btnAss, OnClick{&TForm1::btnAssClick}},
    {"labBegin", &TForm1::labBegin},
    {"btntake", &TForm1::btntake, OnClick{&TForm1::btntakeClick}},
    {"Boston", &TForm1::Boston},
    {"Heli", &TForm1::Heli},
    {"Timer1", &TForm1::Timer1, OnTimer{&TForm1::Timer1Timer}},
    {"labexpl", &TForm1::labexpl},
    {"Backgroundout", &TForm1::Backgroundout},
    {"MemoCoded", &TForm1::MemoCoded},
    {"Memotrans", &TForm1::Memotrans},
    {"Backgroundin", &TForm1::Backgroundin},
    {"player", &TForm1::player},
    {"btnagain", &TForm1::btnagain, OnClick{&TForm1::btnagainClick}},
    {"Memcode", &TForm1::Memcode},
    {"Hacking", &TForm1::Hacking},
    {"Cubexpl", &TForm1::Cubexpl},
    {"Password", &TForm1::Password, OnKeyPress{&TForm1::PasswordKeyPress}},
    {"Cube1", &TForm1::Cube1},
    {"Cube2", &TForm1::Cube2},
    {"Cube3", &TForm1::Cube3},
    {"Formula1", &TForm1::Formula1},
    {"Formula2", &TForm1::Formula2},
    {"Formula3", &TForm1::Formula3},
    {"Cube4", &TForm1::Cube4},
    {"Cube5", &TForm1::Cube5},
    {"Cube6", &TForm1::Cube6},
    {"Formula4", &TForm1::Formula4},
    {"Formula5", &TForm1::Formula5},
    {"Formula6", &TForm1::Formula6},
    {"getpassword", &TForm1::getpassword, OnClick{&TForm1::getpasswordClick}},
    {"PWD", &TForm1::PWD},
    {"Chart1", &TForm1::Chart1},
    {"Series1", &TForm1::Series1},
    {"MovinGuard1", &TForm1::MovinGuard1},
    {"MovinGuard2", &TForm1::MovinGuard2},
    {"Timer2", &TForm1::Timer2, OnTimer{&TForm1::Timer2Timer}},
    {"Timer3", &TForm1::Timer3, OnTimer{&TForm1::Timer3Timer}},
});

// The field of a global, by type.
using GlobalMember =
    std::variant<std::string TForm1::*, std::array<std::int32_t, 10> TForm1::*,
                 std::array<std::string, 7> TForm1::*,
                 std::array<std::array<std::int32_t, 4>, 6> TForm1::*, TextFile TForm1::*>;

struct GlobalEntry {
    std::string_view name;
    GlobalMember member;
};

// The game's globals besides the window itself, the seven text-file variables included.
inline constexpr auto globalTable = std::to_array<GlobalEntry>({
    {"Codename", &TForm1::Codename},
    {"CodefieldBars", &TForm1::CodefieldBars},
    {"CodedLines", &TForm1::CodedLines},
    {"TranslationLines", &TForm1::TranslationLines},
    {"CubeNumbers", &TForm1::CubeNumbers},
    {"CodedFile", &TForm1::CodedFile},
    {"TranslationFile", &TForm1::TranslationFile},
    {"BriefingFile", &TForm1::BriefingFile},
    {"Door1File", &TForm1::Door1File},
    {"Door2File", &TForm1::Door2File},
    {"PlanFile", &TForm1::PlanFile},
    {"CubeFile", &TForm1::CubeFile},
    {"PlanLine", &TForm1::PlanLine},
});

// The field of the control with this name, of the kind T (TEdit, TLabel, ...). Meant for
// constant expressions, where a name that is no control of that kind does not compile.
template <class T> constexpr T TForm1::*controlNamed(std::string_view name) {
    for (const ControlEntry& entry : controlTable)
        if (entry.name == name && std::holds_alternative<T TForm1::*>(entry.member))
            return std::get<T TForm1::*>(entry.member);
    throw std::logic_error("no control of this kind has this name");
}

// The entry of the control or global with this name (names are matched exactly), or nullptr.
const ControlEntry* findControl(std::string_view name);
const GlobalEntry* findGlobal(std::string_view name);

// The name of a control kind: "Label", "Edit", "Button", "Image", "Memo", "Chart", "BarSeries"
// or "Timer".
std::string_view kindName(ControlKind kind);

template <class Form>
concept FormRef = std::same_as<std::remove_const_t<Form>, TForm1>;

// Calls visit(entry, control) for every control of the window in order of declaration; the
// control is passed as its own kind (TLabel&, TEdit&, ...), const when the form is.
template <FormRef Form, class Visitor> void forEachControl(Form& form, Visitor&& visit) {
    for (const ControlEntry& entry : controlTable)
        std::visit([&](auto member) { visit(entry, form.*member); }, entry.member);
}

// Calls visit(entry, global) for every global in order of declaration.
template <FormRef Form, class Visitor> void forEachGlobal(Form& form, Visitor&& visit) {
    for (const GlobalEntry& entry : globalTable)
        std::visit([&](auto member) { visit(entry, form.*member); }, entry.member);
}

} // namespace kelvarn
