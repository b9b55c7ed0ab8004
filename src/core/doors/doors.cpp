// The two codefield sequences and the code entry.
#include "core/doors/checkcode.h"
#include "core/form/form.h"

#include <array>

namespace kelvarn {

namespace {

// Counts the entry handed to CheckCode as well, so the box is opened at most twice more from
// inside it.
constexpr int entries = 3;
constexpr int door1Lines = 10;
constexpr int door1Pause = 150;
constexpr int door2FirstScreen = 10;
constexpr int door2SecondScreen = 11;
constexpr int door2Pause = 250;
constexpr int door2ScreenPause = 5000;
constexpr const char* wrongCodeMessage = " times the wrong code! Try again!";
constexpr const char* chartTitle = "Analysis of codefield to get access to VIZ intelligence room";
constexpr std::array<std::int32_t, 10> analysisBars{8, 25, 4, 15, 2, 35, 13, 28, 7, 12};

// The codefield note as one line: its sentences joined with a blank where a memo line ends
// between two of them, then 28 blanks and the rule.
std::string door2Header() {
    std::string header;
    // Leaves out the last two lines of the note; the first of those is the rule, appended after
    // the blanks. Adding 2 to i, instead of subtracting from the size, avoids unsigned
    // wrap-around. Lines "One.", "Two " and "three" join to "One. Two three".
    for (std::size_t i = 0; i + 2 < codefieldNote.size(); ++i) {
        if (!header.empty() && header.back() != ' ') header += ' ';
        header += codefieldNote[i];
    }
    return header + std::string(28, ' ') + codefieldNote[codefieldNote.size() - 2];
}

} // namespace

std::string askCode(Platform& platform) {
    return platform.InputBox(codefieldCaption, codefieldPrompt, "");
}

bool CheckCode(std::string entry, std::string code, Platform& platform) {
    for (int count = 1;; ++count) {
        if (entry == code) return true;
        // With three wrong entries, count 1 and 2 each ask again and count 3 returns false without
        // another box. The match is exact, so " 384" fails for "384".
        if (count >= entries) return false;
        entry = askCode(platform);
    }
}

// Shows the ten lines with 1500 ms of pauses in all, then asks for the code. The lines go below
// whatever Memcode already holds. On success only the memo is hidden; the next step is left to the
// caller.
bool TForm1::code1() {
    Bind(Door1File, "codedoor1.txt");
    Open(Door1File);
    Memcode.Visible = true;
    for (int i = 0; i < door1Lines; ++i) {
        Memcode.Add(ReadLine(Door1File));
        platform_.Sleep(door1Pause);
    }
    if (CheckCode(askCode(platform_), door1Code, platform_)) {
        Memcode.Visible = false;
        return true;
    }
    // Failure puts the figure back on the outdoor map. The timers are enabled only after
    // ShowMessage has returned.
    toStartPoint();
    player.Visible = true;
    Backgroundout.Visible = true;
    Memcode.Visible = false;
    platform_.ShowMessage(wrongCodeMessage);
    Timer2.Enabled = true;
    Timer3.Enabled = true;
    return false;
}

// Shows the file in two screens of 10 and 11 lines, then the chart, then asks. The pauses add up
// to 2500 + 5000 + 2750 = 10250 ms.
bool TForm1::code2() {
    Memcode.Clear();
    Memcode.Add(door2Header());
    Bind(Door2File, "codedoor2.txt");
    Open(Door2File);
    Memcode.Visible = true;
    for (int i = 0; i < door2FirstScreen; ++i) {
        Memcode.Add(ReadLine(Door2File));
        platform_.Sleep(door2Pause);
    }
    platform_.Sleep(door2ScreenPause);
    Memcode.Clear();
    for (int i = 0; i < door2SecondScreen; ++i) {
        Memcode.Add(ReadLine(Door2File));
        platform_.Sleep(door2Pause);
    }

    Chart1.View3D = false;
    Chart1.Visible = true;
    Chart1.Title.clear();
    Chart1.Title.emplace_back(chartTitle);
    CodefieldBars = analysisBars;
    // Add takes X from the number of points present, so without this a second visit would put the
    // new bars at 10 to 19 beside the old ones.
    Series1.Clear();
    for (std::int32_t bar : CodefieldBars)
        Series1.Add(bar, "", clTeeColor);

    if (CheckCode(askCode(platform_), door2Code, platform_)) {
        Chart1.Visible = false;
        return true;
    }
    toStartPoint();
    player.Visible = true;
    // Failure here returns to the indoor map, where code1 goes back to the outdoor one.
    Backgroundin.Visible = true;
    Chart1.Visible = false;
    Memcode.Visible = false;
    platform_.ShowMessage(wrongCodeMessage);
    Timer2.Enabled = true;
    Timer3.Enabled = true;
    return false;
}

} // namespace kelvarn
