// The window's table of controls and globals: every field of the window by its name, in the
// window's order of declaration, with the event each control calls.
#include "core/form/control_table.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using K = ControlKind;

// One expected entry of the control table. The name is compared with the table's own text, and the
// kind goes through kindName on both sides, so a mismatch is reported with whatever kindName
// returns for the two kinds.
struct Declared {
    const char* name;
    ControlKind kind;
};

// The window's fields as it declares them.
const Declared declaredControls[] = {
    {"Label1", K::Label},       {"edtentername", K::Edit}, {"labentername", K::Label},
    {"Label3", K::Label},       {"labdecoding", K::Label}, {"btndecode", K::Button},
    {"btnshow", K::Button},     {"btnAss", K::Button},     {"labBegin", K::Label},
    {"btntake", K::Button},     {"Boston", K::Image},      {"Heli", K::Image},
    {"Timer1", K::Timer},       {"labexpl", K::Label},     {"Backgroundout", K::Image},
    {"MemoCoded", K::Memo},     {"Memotrans", K::Memo},    {"Backgroundin", K::Image},
    {"player", K::Image},       {"btnagain", K::Button},   {"Memcode", K::Memo},
    {"Hacking", K::Image},      {"Cubexpl", K::Memo},      {"Password", K::Edit},
    {"Cube1", K::Edit},         {"Cube2", K::Edit},        {"Cube3", K::Edit},
    {"Formula1", K::Edit},      {"Formula2", K::Edit},     {"Formula3", K::Edit},
    {"Cube4", K::Edit},         {"Cube5", K::Edit},        {"Cube6", K::Edit},
    {"Formula4", K::Edit},      {"Formula5", K::Edit},     {"Formula6", K::Edit},
    {"getpassword", K::Button}, {"PWD", K::Edit},          {"Chart1", K::Chart},
    {"Series1", K::BarSeries},  {"MovinGuard1", K::Image}, {"MovinGuard2", K::Image},
    {"Timer2", K::Timer},       {"Timer3", K::Timer},
};

// The thirteen globals in the order the window declares them. The order is part of the
// expectation, because the test below compares index by index: two swapped names fail twice, once
// at each position.
const char* const declaredGlobals[] = {
    "Codename",  "CodefieldBars",   "CodedLines",   "TranslationLines", "CubeNumbers",
    "CodedFile", "TranslationFile", "BriefingFile", "Door1File",        "Door2File",
    "PlanFile",  "CubeFile",        "PlanLine",
};

TEST(ControlTable, HoldsEveryControlSeriesAndTimerInDeclarationOrder) {
    // This has to be an ASSERT: the loop runs to controlTable.size() and uses the same index in
    // declaredControls, so a longer table would otherwise read past the end of the array.
    ASSERT_EQ(std::size(declaredControls), controlTable.size());
    for (std::size_t i = 0; i < controlTable.size(); ++i) {
        EXPECT_EQ(controlTable[i].name, declaredControls[i].name) << "entry " << i;
        EXPECT_EQ(kindName(controlTable[i].kind()), kindName(declaredControls[i].kind))
            << declaredControls[i].name;
    }
    // Counts the entries that are neither timer nor bar series. Of the 44 entries, Timer1, Timer2,
    // Timer3 and Series1 drop out, which leaves the 40 expected below. A new control changes this
    // number as well as the list above.
    int windowControls = 0;
    for (const ControlEntry& entry : controlTable)
        if (entry.kind() != K::Timer && entry.kind() != K::BarSeries) ++windowControls;
    EXPECT_EQ(windowControls, 40);
}

TEST(ControlTable, HoldsEveryGlobalInDeclarationOrder) {
    // As with the controls, unequal sizes must stop the test before the loop indexes both arrays.
    ASSERT_EQ(std::size(declaredGlobals), globalTable.size());
    for (std::size_t i = 0; i < globalTable.size(); ++i)
        EXPECT_EQ(globalTable[i].name, declaredGlobals[i]) << "entry " << i;
}

// Turns a pointer into an integer so that the layout test can subtract and round addresses that
// belong to objects of unrelated types.
std::uintptr_t addressOf(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Rounds an address up to the next multiple of alignment and leaves a multiple as it is. With
// alignment 8, 13 gives (13 + 7) / 8 * 8 = 16, and 16 gives 23 / 8 * 8 = 16. The alignment must
// not be zero; the callers pass alignof values, which never are.
std::uintptr_t alignUp(std::uintptr_t at, std::size_t alignment) {
    return (at + alignment - 1) / alignment * alignment;
}

// A field as it lies in a live window.
struct Field {
    std::string name;
    std::uintptr_t address;
    std::size_t size;
    std::size_t alignment;
};

// A control or global added to the window but not to the tables leaves a gap between two
// fields that the tables hold side by side; a swapped entry puts a field before its predecessor.
TEST(ControlTable, LeavesNoFieldOfTheWindowOut) {
    FakePlatform platform;
    TForm1 form(platform);

    std::vector<Field> fields;
    // The generic parameter gives the lambda the concrete type of the field it visits, so sizeof
    // and alignof below describe that very field. Fields are stored in the order of the visit,
    // which the neighbour check relies on.
    auto collect = [&](const auto& entry, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        fields.push_back({std::string(entry.name), addressOf(&field), sizeof(T), alignof(T)});
    };
    // Controls first, then globals, into the same vector: the step from the last control to the
    // first global is checked like the step between two controls.
    forEachControl(form, collect);
    forEachGlobal(form, collect);

    // front() and back() are undefined on an empty vector, so an empty table has to end the test
    // here.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front().address, addressOf(&form))
        << "the window declares a field before " << fields.front().name;
    // Starts at 1 because every step looks back at its predecessor; the first field has been
    // checked against the start of the form instead.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const Field& before = fields[i - 1];
        const Field& field = fields[i];
        // A field must start at the first address after its predecessor that suits its alignment.
        // If one ends at offset 13 and the next needs alignment 8, the next must lie at 16; at 24
        // something else sits between them.
        EXPECT_EQ(field.address, alignUp(before.address + before.size, field.alignment))
            << "the tables do not hold what the window declares between " << before.name << " and "
            << field.name;
    }
    // After the globals the window holds only its platform.
    const Field& last = fields.back();
    // The end of the platform pointer, which is placed after the last global by the same rounding
    // rule as the fields above.
    const std::uintptr_t end =
        alignUp(last.address + last.size, alignof(Platform*)) + sizeof(Platform*);
    // The size of a type is a multiple of its alignment, so the end is rounded up once more before
    // the comparison. With alignment 8, an end at offset 100 stands for a size of 104.
    EXPECT_EQ(alignUp(end, alignof(TForm1)) - addressOf(&form), sizeof(TForm1))
        << "the window declares a field after " << last.name;
}

struct EventCase {
    const char* control;
    ControlEvent event;
};

const EventCase declaredEvents[] = {
    {"edtentername", OnKeyPress{&TForm1::edtenternameKeyPress}},
    {"btndecode", OnClick{&TForm1::btndecodeClick}},
    {"btnshow", OnClick{&TForm1::btnshowClick}},
    {"btnAss", OnClick{&TForm1::btnAssClick}},
    {"btntake", OnClick{&TForm1::btntakeClick}},
    {"Timer1", OnTimer{&TForm1::Timer1Timer}},
    {"btnagain", OnClick{&TForm1::btnagainClick}},
    {"Password", OnKeyPress{&TForm1::PasswordKeyPress}},
    {"getpassword", OnClick{&TForm1::getpasswordClick}},
    {"Timer2", OnTimer{&TForm1::Timer2Timer}},
    {"Timer3", OnTimer{&TForm1::Timer3Timer}},
};

TEST(ControlTable, EachControlCallsItsOwnHandlerAndTheOthersNone) {
    for (const ControlEntry& entry : controlTable) {
        // A control without a case keeps the default value, so a handler attached to a label or an
        // image by mistake fails just as a wrong handler on a button does.
        ControlEvent expected{};
        for (const EventCase& c : declaredEvents)
            if (entry.name == c.control) expected = c.event;
        EXPECT_TRUE(entry.event == expected) << entry.name;
    }
}

// The lookup takes a name as it is written: another case, a trailing blank or an empty name yields
// null. Controls and globals are looked up apart, so findGlobal does not know Label1.
TEST(ControlTable, FindsNamesExactly) {
    const ControlEntry* show = findControl("btnshow");
    // Ends the test on null, since the next line dereferences the pointer.
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->name, "btnshow");
    EXPECT_EQ(findControl("BtnShow"), nullptr);
    EXPECT_EQ(findControl("btnshow "), nullptr);
    EXPECT_EQ(findControl(""), nullptr);
    ASSERT_NE(findControl("Timer3"), nullptr);
    EXPECT_EQ(findControl("Timer3")->kind(), K::Timer);

    const GlobalEntry* plan = findGlobal("PlanLine");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->name, "PlanLine");
    EXPECT_EQ(findGlobal("planline"), nullptr);
    EXPECT_EQ(findGlobal("Label1"), nullptr);
}

// The visitor reaches the form's own fields, so a change through the table is a change of the
// game's state.
TEST(ControlTable, VisitorChangesTheFormsOwnControls) {
    FakePlatform platform;
    TForm1 form(platform);
    // The lambda is compiled for every field type the visitor passes, so a test of the name alone
    // would not do: Left and Enabled must not be named for types that lack them. The if constexpr
    // conditions discard those bodies.
    forEachControl(form, [](const ControlEntry& entry, auto& control) {
        using T = std::remove_reference_t<decltype(control)>;
        if constexpr (std::is_base_of_v<TControl, T>)
            if (entry.name == "player") control.Left = 123;
        if constexpr (std::is_same_v<T, TTimer>)
            if (entry.name == "Timer3") control.Enabled = true;
    });
    EXPECT_EQ(form.player.Left, 123);
    EXPECT_TRUE(form.Timer3.Enabled);
    // The neighbours must be untouched: Timer2 stays off while Timer3 was switched on, and
    // MovinGuard1 keeps its starting column while the player moved.
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_EQ(form.MovinGuard1.Left, 408);
}

} // namespace
} // namespace kelvarn
