// The one window of the game: its controls, the game's globals and the handlers.
//
// The game keeps no phase variable: the state of these controls is the state of the game.
// Handlers are defined in the folder of their subsystem.
#pragma once

#include "core/form/controls.h"
#include "core/form/platform.h"
#include "core/story/reader.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvarn {

// Virtual-key codes of the arrow keys.
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;

// Where both map controls stand, so where their pictures are drawn from: picture x = window x -
// mapLeft.
inline constexpr int mapLeft = 8;
inline constexpr int mapTop = 0;

// The captions of labBegin: the key that goes on.
inline constexpr const char* pressEnter = "Press Enter";
inline constexpr const char* pressSpace = "Press Space";

// The note on the codefield, as Memcode holds it at start: its sentences broken into the memo's
// lines (a line that ends inside a sentence keeps its blank), then a rule and an empty line.
// Door 2 writes the same note again, as one header line.
inline constexpr auto codefieldNote = std::to_array<const char*>({
    "We analysed the codefield.",
    "You should see 3 columns with ",
    "numbers in a few seconds.",
    "Each column contains one number ",
    "of the code.",
    "See if you can find the right one!",
    "-----------------------------------------------------------",
    "",
});

class TForm1 {
public:
    explicit TForm1(Platform& platform);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The controls, in the window's order of declaration.
    TLabel Label1;
    TEdit edtentername;
    TLabel labentername;
    TLabel Label3;
    TLabel labdecoding;
    TButton btndecode;
    TButton btnshow;
    TButton btnAss;
    TLabel labBegin;
    TButton btntake;
    TImage Boston;
    TImage Heli;
    TTimer Timer1;
    TLabel labexpl;
    TImage Backgroundout;
    TMemo MemoCoded;
    TMemo Memotrans;
    TImage Backgroundin;
    TImage player;
    TButton btnagain;
    TMemo Memcode;
    TImage Hacking;
    TMemo Cubexpl;
    TEdit Password;
    TEdit Cube1;
    TEdit Cube2;
    TEdit Cube3;
    TEdit Formula1;
    TEdit Formula2;
    TEdit Formula3;
    TEdit Cube4;
    TEdit Cube5;
    TEdit Cube6;
    TEdit Formula4;
    TEdit Formula5;
    TEdit Formula6;
    TButton getpassword;
    TEdit PWD;
    TChart Chart1;
    TBarSeries Series1;
    TImage MovinGuard1;
    TImage MovinGuard2;
    TTimer Timer2;
    TTimer Timer3;

    // The game's globals, in their order of declaration. Arrays are indexed from 0: entry k
    // of the game is element k - 1.
    std::string Codename;
    std::array<std::int32_t, 10> CodefieldBars{};
    std::array<std::string, 7> CodedLines;
    std::array<std::string, 7> TranslationLines;
    std::array<std::array<std::int32_t, 4>, 6> CubeNumbers{}; // [side - 1][number - 1]
    TextFile CodedFile;
    TextFile TranslationFile;
    TextFile BriefingFile;
    TextFile Door1File;
    TextFile Door2File;
    TextFile PlanFile;
    TextFile CubeFile;
    std::string PlanLine;

    // Keys and characters that reach the window itself (only while no control has the focus).
    void FormKeyDown(std::uint16_t key);
    void FormKeyPress(char& key);

    // Briefing.
    void edtenternameKeyPress(char& key);
    void btnshowClick();
    void btndecodeClick();
    void btnAssClick();
    void btntakeClick();
    void btnagainClick();
    void Timer1Timer();

    // Infiltration.
    void CollisionRisk();
    void Guarded();
    void Timer2Timer();
    void Timer3Timer();

    // Code doors.
    bool code1();
    bool code2();

    // Hacking terminal.
    void getpasswordClick();
    void Cubed();
    void CheckCubeedits();
    void Formula(int number, std::int32_t& value);
    char Character(std::int32_t value);
    void PasswordKeyPress(char& key);

private:
    // "Press Space" on labBegin marks the hacking screen: there, and only there, Space opens the
    // cube puzzle.
    bool spaceOpensPuzzle() const { return labBegin.Caption == pressSpace; }
    // The player's figure at the start point of either map: on arrival, after a door and after
    // being spotted.
    void toStartPoint();
    // Enter on the window: the codename prompt.
    void enterOnWindow();
    // Space on the hacking screen, from the window or the password box: the cube puzzle.
    void openPuzzle(char key);
    void wallPass();
    void doorZoneTest();
    void ending();

    Platform& platform_;
};

} // namespace kelvarn
