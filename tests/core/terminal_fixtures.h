// Fixtures of the hacking-terminal tests: cube files, the screen as a list of visible controls,
// and the hacking screen as door 2 leaves it.
#pragma once

#include "core/form/control_table.h"
#include "core/form/dispatch.h"
#include "core/form/form.h"
#include "core/terminal/cipher.h"
#include "fake_platform.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvarn::terminal_fixtures {

// Numbers whose six formulas over their own sides spell the password:
// 2*4+3+2 = 13 M, 3*5-6-8 = 1 A, 4*6-9-8 = 7 G, 3*4+1+3 = 16 P, 3*3 = 9 I, 1*2+1+2 = 5 E.
inline const CubeGrid magpieCube{{
    {2, 4, 3, 2},
    {3, 6, 5, 8},
    {4, 9, 6, 8},
    {3, 1, 3, 4},
    {7, 3, 5, 3},
    {1, 1, 2, 2},
}};

// The right colour of each formula box, box 1 first.
inline const BoxTexts rightColours{"green",      "orange",      "purple",
                                   "light_blue", "dark_orange", "black"};

inline const std::string colourWarning =
    "message You can only insert colors that belong to the formulas. Check your spelling!";

// The 24 lines of a cube file, side by side and number by number.
inline std::string cubeFile(const CubeGrid& cube) {
    std::string text;
    for (const auto& side : cube)
        for (std::int32_t n : side)
            text += std::to_string(n) + "\n";
    return text;
}

// A file of the given lines, each ended by a line feed.
inline std::string fileOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

inline void setFormulaBoxes(TForm1& form, const BoxTexts& texts) {
    TEdit* boxes[] = {&form.Formula1, &form.Formula2, &form.Formula3,
                      &form.Formula4, &form.Formula5, &form.Formula6};
    for (std::size_t k = 0; k < texts.size(); ++k)
        boxes[k]->Text = texts[k];
}

// Every control of the window with its name, in the window's order of declaration.
inline std::vector<std::pair<std::string, TControl*>> namedControls(TForm1& f) {
    std::vector<std::pair<std::string, TControl*>> controls;
    forEachControl(f, [&controls](const ControlEntry& entry, auto& control) {
        if constexpr (std::is_base_of_v<TControl, std::remove_reference_t<decltype(control)>>)
            controls.emplace_back(std::string(entry.name), &control);
    });
    return controls;
}

// The names of the visible controls, in the window's order of declaration.
inline std::vector<std::string> visibleControls(TForm1& form) {
    std::vector<std::string> names;
    for (const auto& [name, control] : namedControls(form))
        if (control->Visible) names.push_back(name);
    return names;
}

// The hacking screen as a door 2 that opened leaves it: only the picture, the empty password
// box and "Press Space" are shown.
inline void showHackingScreen(TForm1& form) {
    for (const auto& entry : namedControls(form))
        entry.second->Visible = false;
    form.Hacking.Visible = true;
    form.Password.Visible = true;
    form.labBegin.Caption = "Press Space";
    form.labBegin.Visible = true;
}

// The puzzle's controls, as Space shows them beside the picture and the password box.
inline const std::vector<std::string> puzzleScreen{
    "Hacking",  "Cubexpl",  "Password", "Cube1",       "Cube2", "Cube3",
    "Formula1", "Formula2", "Formula3", "Cube4",       "Cube5", "Cube6",
    "Formula4", "Formula5", "Formula6", "getpassword", "PWD"};

// Names a parameterised test after its case's `name`.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// Runs a handler as the window does and records the error display in the transcript.
template <class Handler> std::optional<std::string> run(FakePlatform& platform, Handler&& handler) {
    std::optional<std::string> error = runHandler(std::forward<Handler>(handler));
    if (error) platform.record("error " + *error);
    return error;
}

} // namespace kelvarn::terminal_fixtures
