// Every story file, damaged in every way a hand-edited file can be: the handler that reads it
// shows the right error or reads the damage by the line rules, leaves exactly what a failed open
// leaves, and the game goes on once the file is put right.
#include "core/form/dispatch.h"
#include "core/form/form.h"
#include "fake_platform.h"
#include "form_snapshot.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvarn {
namespace {

using formstate::changed;
using formstate::names;
using formstate::Snapshot;
using formstate::snapshot;

using Lines = std::vector<std::string>;
using Outcome = std::optional<std::string>; // the error display's text, if an error was raised

// Scene holds pointers to functions that take the fixture, and the fixture takes a Scene as its
// parameter, so one of the two has to be declared ahead.
class DamagedStoryFile;

// One story file and the place in the game where it is read.
struct Scene {
    // The first half of the test's name, so it may hold only letters, digits and underscores.
    const char* id;
    const char* file;
    // The expected result is cut or filled up to this number, so it must match what the handler
    // reads. For door 2 it is 21, made up of 10 lines on the first screen and 11 on the second.
    int lines; // lines read per use
    // The file's right lines; empty for the files whose lines are free text.
    Lines goodLines;
    // Brings the game, through its own handlers, to the moment just before the file is read.
    Outcome (*setup)(DamagedStoryFile&);
    // The handler (or, for the flight, the ticks) that reads the file.
    Outcome (*act)(DamagedStoryFile&);
    // The lines the use put in place, in reading order.
    Lines (*placed)(DamagedStoryFile&);
    // A failed open: every value that changes, with its new value; and what the platform saw.
    std::map<std::string, std::string> leftBehind;
    // Holds only what happens during the failing use, because the transcript is emptied just
    // before it. The error itself is not listed here: it comes back as the Outcome.
    Lines failTranscript;
    // Reaches the reading step again, as a player would, and runs it.
    Outcome (*again)(DamagedStoryFile&);
    // Checks that a use with the right file ran to its end.
    void (*done)(DamagedStoryFile&);
};

// The first three make the open fail. The other four leave a file that opens, and the line rules
// decide what is read from it.
enum class Damage { Missing, Folder, Unreadable, Empty, Garbage, HugeLine, FewerLines };

struct Fault {
    const char* id;
    Damage damage;
};

// Without this GoogleTest would print the scene's raw bytes, function pointers included.
void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.file;
}
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.id;
}

// Bytes that no story writer meant: NUL bytes, lone carriage returns, Ctrl-Z, bytes above 127.
const std::string garbage = std::string("N\0L\x01\r\n", 6) + "lone\rCR\r\n" +
                            std::string("\xff\xfe\x1a hidden\0\r\n", 13) + "\r\r\r\n" +
                            "\x1a\x1a\n" + "\x80tail\r";
// The same, read by the line rules.
const Lines garbageLines{std::string("N\0L\x01", 4), "loneCR", "\xff\xfe", "", "", "\x80tail"};

// This makes 10485760 digits with no line end, so the end of the file must close the line. For the
// cube it is a number far too large for an integer, which makes it a conversion error as well.
const std::string hugeLine(10 * 1024 * 1024, '7');

// Each line is ended, the last one too, so the text has as many line ends as the list has lines.
// An empty list gives an empty file.
std::string content(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Models a handler that reads a fixed number of lines: surplus lines are dropped and absent ones
// become empty. The six garbage lines lose their last one for a scene that reads 5 and gain an
// empty one for a scene that reads 7.
Lines resized(Lines lines, int n) {
    lines.resize(static_cast<std::size_t>(n));
    return lines;
}

// Skips what stands above the file's lines in a memo, such as the greeting before the nine
// assignment lines. A memo with fewer than n lines is returned whole, so the size check in
// sameLines reports it instead of an iterator running out of range.
Lines tail(const Lines& lines, int n) {
    const auto count = std::min(lines.size(), static_cast<std::size_t>(n));
    return Lines(lines.end() - static_cast<std::ptrdiff_t>(count), lines.end());
}

// Short enough to print when a line is 10 MB long.
std::string shown(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 40); ++i) {
        // Plain char may be signed, and a byte above 127 would then turn negative and print as a
        // long run of f digits. As unsigned char, byte 0x80 prints as \x80.
        const auto code = static_cast<unsigned char>(text[i]);
        if (code >= 32 && code < 127) {
            out << text[i];
        } else {
            // The stream is set back to decimal because the same stream writes the byte count
            // below.
            out << "\\x" << std::hex << static_cast<int>(code) << std::dec;
        }
    }
    // A 10 MB line comes out as its first 40 characters followed by "...(10485760 bytes)".
    if (text.size() > 40) out << "...(" << text.size() << " bytes)";
    out << '"';
    return out.str();
}

::testing::AssertionResult sameLines(const Lines& actual, const Lines& expected) {
    // Checked first, because the loop below uses one index for both lists. Only the first
    // differing line is reported, in shortened form, where EXPECT_EQ would print the huge line in
    // full.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " lines placed, " << expected.size() << " expected";
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "line " << i + 1 << " is " << shown(actual[i])
                                                 << ", expected " << shown(expected[i]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameOutcome(const Outcome& actual, const Outcome& expected) {
    // Two empty outcomes are equal, and an empty one never equals an error text, not even an empty
    // text.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error display " << (actual ? shown(*actual) : "none")
                                         << ", expected " << (expected ? shown(*expected) : "none");
}

// Runs steps in turn until one raises an error.
template <class... Steps> Outcome inTurn(Steps&&... steps) {
    // The fold below runs the steps from left to right and skips the rest once error holds a text,
    // so a path stops where it failed. Both branches are cast to void because a conditional needs
    // one common type.
    Outcome error;
    ((error ? void() : void(error = steps())), ...);
    return error;
}

// One single line, with the 28 blanks and 59 dashes as part of it. The snapshot for door 2
// compares it character by character, and the list of first-screen lines leaves it out.
const std::string door2Header =
    "We analysed the codefield. You should see 3 columns with numbers in a few seconds. Each "
    "column contains one number of the code. See if you can find the right one!" +
    std::string(28, ' ') + std::string(59, '-');

// The numbers of the cube that spell MAGPIE, written in the forms the number rules allow.
const Lines cubeLines{"3", "$4", "0",   "1",  " 2", "1", "1",  "0", "3", "1",   "3", "1",
                      "3", "1",  "0x0", "+5", "0",  "3", "X0", "3", "1", "  2", "2", "0"};
// The values of cubeLines at the same positions, so the two tables must change together: "$4" is
// 4, "0x0" and "X0" are 0, "+5" is 5 and " 2" is 2. Position i is number i % 4 of side i / 4, both
// counted from 0.
constexpr std::int32_t cubeValues[24] = {3, 4, 0, 1, 2, 1, 1, 0, 3, 1, 3, 1,
                                         3, 1, 0, 5, 0, 3, 0, 3, 1, 2, 2, 0};
// What an earlier click left in the cube, and in the password box.
constexpr std::int32_t oldCell(std::size_t i) {
    // Gives 100 to 123. None of these occurs in cubeValues, so a cell that was written can always
    // be told from one that was not.
    return 100 + static_cast<std::int32_t>(i);
}
const std::string oldPwd = "OLD PW";

// The helpers are public because the functions in the scenes table, which stand outside the class,
// call them.
class DamagedStoryFile : public ::testing::TestWithParam<std::tuple<Scene, Fault>> {
public:
    StoryDir dir;
    // Must be declared before the form, which is built on it.
    FakePlatform fake;
    TForm1 form{fake};
    Lines firstScreen; // door 2: Memcode's file lines in the pause between its two screens
    Lines captions;    // the flight: the caption at each of its six points

    DamagedStoryFile() {
        // The second screen replaces the first in the memo, so the first has to be copied while
        // the handler is still pausing. The header line is left out, and the check for an empty
        // memo keeps begin() + 1 valid.
        fake.onEvent = [this](const std::string& event) {
            const auto& lines = form.Memcode.Lines;
            if (event == "sleep 5000" && !lines.empty())
                firstScreen.assign(lines.begin() + 1, lines.end());
        };
    }

    static Lines goodLines(const Scene& scene) {
        if (!scene.goodLines.empty()) return scene.goodLines;
        Lines lines;
        for (int k = 1; k <= scene.lines; ++k)
            lines.push_back(std::string(scene.file) + " line " + std::to_string(k));
        return lines;
    }

    // The events of the window, each run as the window runs it.
    Outcome enterOnWindow() {
        return runHandler([&] {
            char key = '\r';
            form.FormKeyPress(key);
        });
    }
    Outcome spaceOnWindow() {
        return runHandler([&] {
            char key = ' ';
            form.FormKeyPress(key);
        });
    }
    Outcome enterCodename() {
        // The name comes back in the greeting "Welcome Agent." that the assignment scene expects,
        // so the two must agree.
        form.edtentername.Text = "Agent";
        return runHandler([&] {
            char key = '\r';
            form.edtenternameKeyPress(key);
        });
    }
    Outcome enterInPassword() {
        return runHandler([&] {
            char key = '\r';
            form.PasswordKeyPress(key);
        });
    }
    Outcome show() {
        return runHandler([&] { form.btnshowClick(); });
    }
    Outcome decode() {
        return runHandler([&] { form.btndecodeClick(); });
    }
    Outcome assignment() {
        return runHandler([&] { form.btnAssClick(); });
    }
    Outcome take() {
        return runHandler([&] { form.btntakeClick(); });
    }
    Outcome tick() {
        return runHandler([&] { form.Timer1Timer(); });
    }
    Outcome computePassword() {
        return runHandler([&] { form.getpasswordClick(); });
    }
    Outcome stepUp() {
        return runHandler([&] { form.FormKeyDown(VK_UP); });
    }

    // Paths through the game.
    Outcome toBriefing() {
        // The paths build on one another, each adding the next clicks to a shorter path. An error
        // on the way is handed up through inTurn and ends the whole path.
        return inTurn([&] { return enterOnWindow(); }, [&] { return enterCodename(); });
    }
    Outcome toDecode() {
        return inTurn([&] { return toBriefing(); }, [&] { return show(); });
    }
    Outcome toAssignment() {
        return inTurn([&] { return toDecode(); }, [&] { return decode(); });
    }
    Outcome toFlight() {
        Outcome error = inTurn([&] { return toAssignment(); }, [&] { return assignment(); },
                               [&] { return take(); });
        // Stops just short of 10, the first point where a caption is due, so the explanation file
        // has not been needed yet.
        while (!error && form.Heli.Left < 9)
            error = tick();
        return error;
    }
    // "Take Assignment" and the ticks of the approach, to the outdoor map.
    Outcome arrival() {
        Outcome error = take();
        // The approach ends when the handler switches Timer1 off. The limit of 1000 ticks keeps a
        // flight that never ends from hanging the test. Reaching it is not reported here and shows
        // up in the checks that follow.
        for (int ticks = 0; !error && form.Timer1.Enabled && ticks < 1000; ++ticks)
            error = tick();
        return error;
    }
    // The figure one step below the entrance; the walk there is not what these tests are about.
    Outcome belowDoor() {
        // One step up from here takes Top from 11 to 10, the value both door scenes expect after a
        // failed open. The same spot serves the outdoor and the indoor door.
        form.player.Left = 408;
        form.player.Top = 11;
        return std::nullopt;
    }
    Outcome throughDoor(const char* code) {
        // The code has to be waiting before the step, because the door asks for it inside the key
        // handler.
        fake.answer(code);
        return inTurn([&] { return belowDoor(); }, [&] { return stepUp(); });
    }
    // Stops before the step and leaves no code waiting. The scene for door 1 then steps up without
    // one and still expects the file's lines in the memo.
    Outcome toOutdoorDoor() {
        return inTurn([&] { return toAssignment(); }, [&] { return assignment(); },
                      [&] { return arrival(); }, [&] { return belowDoor(); });
    }
    Outcome toIndoorDoor() {
        return inTurn([&] { return toOutdoorDoor(); }, [&] { return throughDoor("384"); },
                      [&] { return belowDoor(); });
    }
    Outcome toPuzzle() {
        // Door 1 takes "384" and door 2 "571". With either code wrong the hacking screen would not
        // come up and the Space would have no puzzle to open.
        Outcome error = inTurn([&] { return toIndoorDoor(); }, [&] { return stepUpWith("571"); },
                               [&] { return spaceOnWindow(); });
        // The player types the right colours into the formula boxes.
        const std::initializer_list<std::pair<TEdit*, const char*>> colours{
            {&form.Formula1, "green"},       {&form.Formula2, "orange"},
            {&form.Formula3, "purple"},      {&form.Formula4, "light_blue"},
            {&form.Formula5, "dark_orange"}, {&form.Formula6, "black"}};
        for (const auto& [box, colour] : colours)
            box->Text = colour;
        // Fills all 24 cells, six sides of four: i = 5 puts 105 into CubeNumbers[1][1]. With the
        // right colours in the boxes as well, a failing click can be blamed on the number file
        // alone.
        for (std::size_t i = 0; i < 24; ++i)
            form.CubeNumbers[i / 4][i % 4] = oldCell(i);
        form.PWD.Text = oldPwd;
        return error;
    }
    Outcome toEnding() {
        Outcome error = inTurn([&] { return toPuzzle(); }, [&] { return computePassword(); });
        // Set directly, so no key handler runs. The text stays in the box, which lets a later
        // return to the terminal press Enter without typing it again.
        form.Password.Text = "magpie";
        return error;
    }
    Outcome stepUpWith(const char* code) {
        fake.answer(code);
        return stepUp();
    }
    // Once a game has stopped at a door or at the plan, a new approach leads back to it.
    Outcome againToIndoorDoor() {
        // Begins with "Take Assignment" and not with the codename. The figure is placed below the
        // entrance anew for each door, because passing the first one moves it.
        return inTurn([&] { return arrival(); }, [&] { return throughDoor("384"); },
                      [&] { return belowDoor(); });
    }

    // Six ticks, each reaching one of the points where an explanation line shows.
    Outcome flyPastTheCaptionPoints() {
        // The flight is run twice in one test, with the damaged file and with the right one.
        // Without this the second list would still contain the captions of the first.
        captions.clear();
        for (int point : {10, 110, 220, 330, 440, 540}) {
            // A tick moves the helicopter by one, so this lands exactly on the point: 109 becomes
            // 110. For the first point it sets 9, where toFlight has already stopped, so a failing
            // first tick leaves no difference behind.
            form.Heli.Left = point - 1;
            if (Outcome error = tick()) return error;
            captions.push_back(form.labexpl.Caption);
        }
        return std::nullopt;
    }
};

// The scenes below copy this map while the program starts. Objects of one source file are
// initialised from top to bottom, so it has to stay above them, as do cubeLines and door2Header.
const std::map<std::string, std::string> nothingChanges;

// The lambdas capture nothing and so convert to the plain function pointers in Scene. The named
// initialisers must keep the order of its fields. Each scene checks its damaged use and its repair
// alone, because a test gets a fresh fixture and writes all the files again.
const Scene scenes[] = {
    {.id = "coded",
     .file = "coded.txt",
     .lines = 5,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toBriefing(); },
     .act = [](DamagedStoryFile& t) { return t.show(); },
     .placed = [](DamagedStoryFile& t) { return tail(t.form.MemoCoded.Lines, 5); },
     .leftBehind = nothingChanges,
     .failTranscript = {},
     .again = [](DamagedStoryFile& t) { return t.show(); },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_TRUE(t.form.btndecode.Visible);
             // Only the first five entries of the array belong to this file, so the rest is left
             // out of the comparison.
             EXPECT_TRUE(sameLines(Lines(t.form.CodedLines.begin(), t.form.CodedLines.begin() + 5),
                                   DamagedStoryFile::goodLines(std::get<0>(t.GetParam()))));
         }},
    {.id = "translation",
     .file = "translation.txt",
     .lines = 7,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toDecode(); },
     .act = [](DamagedStoryFile& t) { return t.decode(); },
     .placed = [](DamagedStoryFile& t) { return tail(t.form.Memotrans.Lines, 7); },
     .leftBehind = nothingChanges,
     .failTranscript = {},
     .again = [](DamagedStoryFile& t) { return t.decode(); },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_TRUE(t.form.btnAss.Visible);
             EXPECT_TRUE(
                 sameLines(Lines(t.form.TranslationLines.begin(), t.form.TranslationLines.end()),
                           DamagedStoryFile::goodLines(std::get<0>(t.GetParam()))));
         }},
    {.id = "assignment",
     .file = "assignment.txt",
     .lines = 9,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toAssignment(); },
     .act = [](DamagedStoryFile& t) { return t.assignment(); },
     .placed = [](DamagedStoryFile& t) { return tail(t.form.MemoCoded.Lines, 9); },
     .leftBehind = {{"MemoCoded.Lines", "1:[Welcome Agent.]"},
                    {"MemoCoded.ClearCount", "2"},
                    {"MemoCoded.Height", "155"},
                    {"Memotrans.Visible", "false"},
                    {"btnshow.Visible", "false"},
                    {"btndecode.Visible", "false"},
                    {"Label3.Visible", "false"},
                    {"btnAss.Visible", "false"},
                    {"labdecoding.Visible", "false"},
                    {"BriefingFile.name", "assignment.txt"}},
     .failTranscript = {},
     // "Take Assignment" never comes: the player starts the briefing over from the codename.
     .again =
         [](DamagedStoryFile& t) {
             // The failed click has already hidden the assignment button, so clicking it again is
             // not a path the player has.
             return inTurn([&] { return t.toAssignment(); }, [&] { return t.assignment(); });
         },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_TRUE(t.form.btntake.Visible);
             // The greeting and the nine lines of the file. The briefing was run twice by now, so
             // a larger number would mean that old lines were kept.
             EXPECT_EQ(t.form.MemoCoded.Lines.size(), 10u);
             EXPECT_EQ(t.form.MemoCoded.Lines.front(), "Welcome Agent.");
         }},
    {.id = "explanation",
     .file = "explanation.txt",
     .lines = 6,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toFlight(); },
     .act = [](DamagedStoryFile& t) { return t.flyPastTheCaptionPoints(); },
     .placed = [](DamagedStoryFile& t) { return t.captions; },
     .leftBehind = nothingChanges,
     .failTranscript = {},
     // The next tick tries again.
     .again = [](DamagedStoryFile& t) { return t.flyPastTheCaptionPoints(); },
     .done =
         [](DamagedStoryFile& t) {
             // The last of the six points. The timer is still on, so the flight goes on after the
             // final caption.
             EXPECT_EQ(t.form.Heli.Left, 540);
             EXPECT_TRUE(t.form.Timer1.Enabled);
         }},
    {.id = "codedoor1",
     .file = "codedoor1.txt",
     .lines = 10,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toOutdoorDoor(); },
     .act = [](DamagedStoryFile& t) { return t.stepUp(); },
     .placed = [](DamagedStoryFile& t) { return tail(t.form.Memcode.Lines, 10); },
     .leftBehind = {{"Timer2.Enabled", "false"},
                    {"MovinGuard2.Visible", "false"},
                    {"Backgroundout.Visible", "false"},
                    {"player.Visible", "false"},
                    {"player.Top", "10"},
                    {"Door1File.name", "codedoor1.txt"}},
     .failTranscript = {},
     .again =
         [](DamagedStoryFile& t) {
             // The failed open left both the figure and the map hidden and Timer2 off, so the way
             // back begins with a new approach.
             return inTurn([&] { return t.arrival(); }, [&] { return t.throughDoor("384"); });
         },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_TRUE(t.form.Backgroundin.Visible);
             EXPECT_TRUE(t.form.player.Visible);
             EXPECT_EQ(t.form.player.Left, 408);
             // The figure has been set down at the lower end of the indoor map. A Top of 10 would
             // mean that it was still at the door.
             EXPECT_EQ(t.form.player.Top, 408);
             EXPECT_TRUE(t.form.Timer2.Enabled);
             EXPECT_TRUE(t.form.Timer3.Enabled);
             EXPECT_FALSE(t.form.Memcode.Visible);
         }},
    {.id = "codedoor2",
     .file = "codedoor2.txt",
     .lines = 21,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toIndoorDoor(); },
     .act = [](DamagedStoryFile& t) { return t.stepUp(); },
     .placed =
         [](DamagedStoryFile& t) {
             // The first screen comes from the copy made during the pause and the second from the
             // memo as it stands at the end: 10 and 11 lines, 21 in all. If that pause never came,
             // the first part would be empty and the count wrong.
             Lines lines = t.firstScreen;
             const Lines second = tail(t.form.Memcode.Lines, 11);
             lines.insert(lines.end(), second.begin(), second.end());
             return lines;
         },
     .leftBehind = {{"Timer2.Enabled", "false"},
                    {"Backgroundin.Visible", "false"},
                    {"player.Visible", "false"},
                    {"player.Top", "10"},
                    {"Memcode.Lines", "1:[" + door2Header + "]"},
                    {"Memcode.ClearCount", "1"},
                    {"Door2File.name", "codedoor2.txt"}},
     .failTranscript = {},
     .again =
         [](DamagedStoryFile& t) {
             return inTurn([&] { return t.againToIndoorDoor(); },
                           [&] { return t.stepUpWith("571"); });
         },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_TRUE(t.form.Hacking.Visible);
             EXPECT_TRUE(t.form.Password.Visible);
             EXPECT_TRUE(t.form.labBegin.Visible);
             EXPECT_EQ(t.form.labBegin.Caption, "Press Space");
             EXPECT_FALSE(t.form.Memcode.Visible);
         }},
    {.id = "Cubenumbers",
     .file = "Cubenumbers.txt",
     .lines = 24,
     .goodLines = cubeLines,
     .setup = [](DamagedStoryFile& t) { return t.toPuzzle(); },
     .act = [](DamagedStoryFile& t) { return t.computePassword(); },
     .placed =
         [](DamagedStoryFile& t) {
             // The cells are turned back into text so that sameLines can compare them. The
             // spelling in the file is lost on the way: "$4" comes back as "4".
             Lines cells;
             for (const auto& side : t.form.CubeNumbers)
                 for (std::int32_t cell : side)
                     cells.push_back(std::to_string(cell));
             return cells;
         },
     .leftBehind = {{"CubeFile.name", "Cubenumbers.txt"}},
     .failTranscript = {"randomize"},
     .again = [](DamagedStoryFile& t) { return t.computePassword(); },
     .done = [](DamagedStoryFile& t) { EXPECT_EQ(t.form.PWD.Text, "MAGPIE"); }},
    {.id = "theirplan",
     .file = "theirplan.txt",
     .lines = 18,
     .goodLines = {},
     .setup = [](DamagedStoryFile& t) { return t.toEnding(); },
     .act = [](DamagedStoryFile& t) { return t.enterInPassword(); },
     .placed = [](DamagedStoryFile& t) { return tail(t.form.Memcode.Lines, 18); },
     .leftBehind = {{"Password.Visible", "false"},
                    {"PWD.Visible", "false"},
                    {"Cube1.Visible", "false"},
                    {"Cube2.Visible", "false"},
                    {"Cube3.Visible", "false"},
                    {"Cube4.Visible", "false"},
                    {"Cube5.Visible", "false"},
                    {"Cube6.Visible", "false"},
                    {"Formula1.Visible", "false"},
                    {"Formula2.Visible", "false"},
                    {"Formula3.Visible", "false"},
                    {"Formula4.Visible", "false"},
                    {"Formula5.Visible", "false"},
                    {"Formula6.Visible", "false"},
                    {"getpassword.Visible", "false"},
                    {"Cubexpl.Visible", "false"},
                    {"Memcode.Visible", "true"},
                    {"PlanFile.name", "theirplan.txt"}},
     .failTranscript = {},
     // The plan never comes: a new approach leads through both doors to the terminal again.
     .again =
         [](DamagedStoryFile& t) {
             // The password typed in toEnding is still in the box, so Enter is enough. The puzzle
             // does not have to be solved again, because only the text in the box is checked.
             return inTurn([&] { return t.againToIndoorDoor(); },
                           [&] { return t.stepUpWith("571"); }, [&] { return t.spaceOnWindow(); },
                           [&] { return t.enterInPassword(); });
         },
     .done =
         [](DamagedStoryFile& t) {
             EXPECT_EQ(t.form.PlanLine, "theirplan.txt line 18");
             EXPECT_TRUE(t.form.Label1.Visible);
             EXPECT_EQ(t.form.Label1.Caption, "Thank you for playing kelvarn");
             EXPECT_TRUE(t.form.btnagain.Visible);
             EXPECT_FALSE(t.form.Hacking.Visible);
         }},
};

const Fault faults[] = {
    {"missing", Damage::Missing},        {"folder", Damage::Folder},
    {"unreadable", Damage::Unreadable},  {"empty", Damage::Empty},
    {"garbage", Damage::Garbage},        {"line_of_10MB", Damage::HugeLine},
    {"fewer_lines", Damage::FewerLines},
};

TEST_P(DamagedStoryFile, ShowsItsErrorOrReadsByTheLineRulesAndTheGameGoesOn) {
    const auto& [scene, fault] = GetParam();
    // The permission bits do not stop root, so the open would succeed and the expected error would
    // not come.
    if (fault.damage == Damage::Unreadable && geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file whatever its permissions";

    const Lines good = goodLines(scene);
    // All the files are written and not just the one under test, because the way to a later scene
    // reads the earlier ones.
    for (const Scene& s : scenes)
        dir.write(s.file, content(goodLines(s)));
    // The damage is done only after this, so the way there runs on good files. If it fails, the
    // checks below would say nothing about the damaged file, and so the test stops.
    ASSERT_TRUE(sameOutcome(scene.setup(*this), std::nullopt)) << "on the way to " << scene.file;

    // The damage, and what the line rules make of it when the file can be read.
    const std::filesystem::path path = dir.path() / scene.file;
    // Stays empty when the file can be opened, and so chooses between the branches below.
    Outcome openError;
    Lines read;
    switch (fault.damage) {
    case Damage::Missing:
        dir.remove(scene.file);
        openError = "File not found.";
        break;
    case Damage::Folder:
        dir.remove(scene.file);
        // The name now exists but cannot be opened as a file, which must give a different error
        // from a name that does not exist.
        std::filesystem::create_directory(path);
        openError = "File access denied.";
        break;
    case Damage::Unreadable:
        std::filesystem::permissions(path, std::filesystem::perms::none);
        openError = "File access denied.";
        break;
    case Damage::Empty:
        dir.write(scene.file, "");
        // An empty file still gives a full set of lines, all of them empty.
        read = resized({}, scene.lines);
        break;
    case Damage::Garbage:
        dir.write(scene.file, garbage);
        read = resized(garbageLines, scene.lines);
        break;
    case Damage::HugeLine:
        dir.write(scene.file, hugeLine);
        // The huge line is the first and only one in the file, so the remaining lines are empty.
        read = resized({hugeLine}, scene.lines);
        break;
    case Damage::FewerLines:
        dir.write(scene.file, content(resized(good, scene.lines - 1)));
        // Cut by one and filled up by one: the last line becomes empty and the others stay right.
        // For the cube that is 23 good numbers and an empty text in place of the last.
        read = resized(resized(good, scene.lines - 1), scene.lines);
        break;
    }

    (void)fake.takeTranscript();
    const Snapshot before = snapshot(form);
    const Outcome error = scene.act(*this);
    const Snapshot after = snapshot(form);

    if (openError) {
        EXPECT_TRUE(sameOutcome(error, openError));
        Lines expectedNames;
        for (const auto& [name, value] : scene.leftBehind)
            expectedNames.push_back(name);
        // The names must match exactly, so a value that changed without being listed fails here,
        // as does a listed one that did not change. The new values are compared separately.
        EXPECT_EQ(changed(before, after), names(expectedNames));
        for (const auto& [name, value] : scene.leftBehind)
            EXPECT_TRUE(after.at(name) == value) << name << " is " << shown(after.at(name));
        EXPECT_EQ(fake.takeTranscript(), scene.failTranscript);
    } else if (!scene.goodLines.empty()) {
        // The cube: the first line that is no integer stops the click with the conversion error;
        // the cells before it hold their new values, the others their old ones.
        std::size_t bad = 0;
        // Finds the first line that differs from the right file. In each kind of damage used here
        // that line is also the first that is no integer: position 0 for the empty, garbage and
        // huge files, and 23 for the one that is a line short, where the error reads "'' is not a
        // valid integer value."
        while (bad < read.size() && read[bad] == good[bad])
            ++bad;
        // Makes sure there is a bad line, and keeps the index below in range.
        ASSERT_LT(bad, read.size());
        EXPECT_TRUE(sameOutcome(error, "'" + read[bad] + "' is not a valid integer value."));
        Lines expectedNames{"CubeFile.name"};
        for (std::size_t i = 0; i < 24; ++i) {
            const std::size_t side = i / 4;
            const std::size_t k = i % 4;
            // With a bad line at position 23, cells 0 to 22 hold the file's numbers and the last
            // one still holds 123. With a bad first line all 24 keep their old values.
            const std::int32_t expected = i < bad ? cubeValues[i] : oldCell(i);
            EXPECT_EQ(form.CubeNumbers[side][k], expected)
                << "side " << side + 1 << ", number " << k + 1;
            if (i < bad)
                expectedNames.push_back("CubeNumbers[" + std::to_string(side + 1) + "][" +
                                        std::to_string(k + 1) + "]");
        }
        EXPECT_EQ(changed(before, after), names(expectedNames));
        // The click stopped before it put a new password together, so the earlier one is still
        // shown.
        EXPECT_EQ(form.PWD.Text, oldPwd);
        EXPECT_EQ(fake.takeTranscript(), Lines{"randomize"});
    } else {
        EXPECT_TRUE(sameOutcome(error, std::nullopt));
        EXPECT_TRUE(sameLines(scene.placed(*this), read));
    }

    // The file put right: the game reaches the same reading step again, and it works.
    dir.remove(scene.file);
    // Whatever stood at the path has been removed first, since a folder or a file without
    // permissions could not simply be written over.
    dir.write(scene.file, content(good));
    ASSERT_TRUE(sameOutcome(scene.again(*this), std::nullopt));
    if (scene.goodLines.empty()) {
        EXPECT_TRUE(sameLines(scene.placed(*this), good));
    } else {
        // The cube is compared by value and not with the file's own lines, because a cell read
        // from "0x0" comes back as "0".
        Lines values;
        for (std::int32_t value : cubeValues)
            values.push_back(std::to_string(value));
        EXPECT_TRUE(sameLines(scene.placed(*this), values));
    }
    // Looks at what follows the reading, such as the next button or the next map, which the
    // comparison of lines does not cover.
    scene.done(*this);
}

// Pairs each of the eight scenes with each of the seven faults, 56 tests in all. A new row in
// either table joins the others without further code.
INSTANTIATE_TEST_SUITE_P(StoryFiles, DamagedStoryFile,
                         ::testing::Combine(::testing::ValuesIn(scenes),
                                            ::testing::ValuesIn(faults)),
                         [](const auto& param) {
                             // Gives names such as "coded_missing". They must be unique within the
                             // suite, so no two scenes and no two faults may share an id.
                             return std::string(std::get<0>(param.param).id) + "_" +
                                    std::get<1>(param.param).id;
                         });

} // namespace
} // namespace kelvarn
