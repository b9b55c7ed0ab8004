// The code doors: judging the entries, the door 1 and door 2 codefield sequences with their
// pauses, boxes and messages, the analysis chart, and what a missing codefield file leaves.
#include "core/doors/checkcode.h"
#include "core/form/dispatch.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using testing::Game;
using testing::numberedLines;

using Lines = std::vector<std::string>;

// The transcript line of a code box up to its answer. The typed text or the word cancel follows
// directly, so the string serves both as a prefix for counting and as the start of an exact line.
const std::string codeBox = "input Codefield|Enter the right code| -> ";
const std::string wrongCode = "message  times the wrong code! Try again!";

// n must not be negative, since the cast would turn it into an enormous length.
std::vector<std::string> repeat(const std::string& event, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), event);
}

// Joins expected transcripts and memo contents, for which std::vector has no operator of its own.
// The left side is taken by value, so it can be extended and returned without changing the
// caller's list.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Judging the entries ----------------------------------------------------------------------

struct EntryCase {
    // first is the entry made before CheckCode is called, so answers holds what follows it, from
    // the second entry on. boxes is the number of input boxes the check itself may open, which is
    // at most two.
    const char* rule;
    std::string code;
    std::string first;
    std::vector<std::optional<std::string>> answers; // queued for the input boxes
    bool opens;
    int boxes;
};

// Makes GoogleTest print the rule of a failing case instead of its bytes.
std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.rule;
}

class CodeEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CodeEntry, ThreeEntriesInAllComparedExactly) {
    const EntryCase& c = GetParam();
    FakePlatform platform;
    for (const auto& a : c.answers)
        platform.answer(a);
    EXPECT_EQ(CheckCode(c.first, c.code, platform), c.opens);
    // Only code boxes, each with the same texts and an empty default, the answers in turn.
    std::vector<std::string> expected;
    // Builds the transcript the case must produce. The size test keeps a case with fewer answers
    // than boxes from reading past the end and counts such a box as cancelled.
    for (int i = 0; i < c.boxes; ++i) {
        const auto& a = c.answers.size() > static_cast<std::size_t>(i)
                            ? c.answers[static_cast<std::size_t>(i)]
                            : std::nullopt;
        expected.push_back(codeBox + (a ? *a : "cancel"));
    }
    // The whole transcript is compared, so a message or pause from CheckCode would fail here too;
    // reporting a wrong code is left to the door sequences.
    EXPECT_EQ(platform.transcript(), expected);
    EXPECT_EQ(platform.count(codeBox), c.boxes);
    EXPECT_EQ(platform.clock(), 0);
}

// No value stands for a cancelled box. That differs from an empty string, which is an empty entry
// that was confirmed; both use up an entry.
const std::optional<std::string> cancel = std::nullopt;

// With the code 384, a first entry of 111 is wrong, the first box gives 222 and is wrong, and the
// second gives 384 and opens, so two boxes. The surplus 384 in the case of three wrong entries
// would open the door if a fourth entry were allowed.
INSTANTIATE_TEST_SUITE_P(
    Entries, CodeEntry,
    ::testing::Values(
        EntryCase{"right at the first entry", "384", "384", {"999"}, true, 0},
        EntryCase{"right at the second entry", "384", "111", {"384", "999"}, true, 1},
        EntryCase{"right at the third entry", "384", "111", {"222", "384"}, true, 2},
        EntryCase{"three wrong, no fourth entry", "384", "111", {"222", "333", "384"}, false, 2},
        EntryCase{"wrong, then cancelled twice", "384", "111", {cancel, cancel}, false, 2},
        EntryCase{"a cancel uses up an entry", "384", "111", {cancel, "384"}, true, 2},
        EntryCase{"a blank before the code", "571", " 571", {cancel, cancel}, false, 2},
        EntryCase{"a blank after the code", "571", "571 ", {cancel, cancel}, false, 2},
        EntryCase{"blanks around later entries", "571", "1", {" 571", "571 "}, false, 2},
        EntryCase{"a further character", "384", "3840", {"384.", "0384"}, false, 2},
        EntryCase{"an empty first entry", "384", "", {"384"}, true, 1},
        EntryCase{"empty entries confirmed", "384", "", {"", ""}, false, 2},
        EntryCase{"upper and lower case are distinct", "abc", "ABC", {"Abc", "abc"}, true, 2}));

// ---- Door 1 -----------------------------------------------------------------------------------

// The lines the window's definition puts into Memcode.
const std::vector<std::string> memcodeAtStart{
    "We analysed the codefield.",
    "You should see 3 columns with ",
    "numbers in a few seconds.",
    "Each column contains one number ",
    "of the code.",
    "See if you can find the right one!",
    std::string(59, '-'),
    "",
};

// The caller's state when a door sequence runs: map and figure hidden, the patrol held.
void enterDoor(Game& game, TImage& map) {
    // Only the map passed in is hidden, so the same preparation serves both doors: the outdoor map
    // for door 1, the indoor map for door 2.
    map.Visible = false;
    // A position other than 408, 408, so that a later check for the starting position proves the
    // figure was really moved.
    game.form.player.Left = 400;
    game.form.player.Top = 5;
    game.form.player.Visible = false;
    game.form.Timer2.Enabled = false;
    game.form.Timer3.Enabled = false;
}

TEST(DoorOne, RevealsTenLinesOneAtATimeThenAsks) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    enterDoor(game, game.form.Backgroundout);
    game.platform.answer("384");
    int sleeps = 0;
    // The memo can be compared line by line only while the sequence runs, because the fake
    // platform reports each pause and box at the moment it happens.
    game.platform.onEvent = [&](const std::string& event) {
        const TMemo& memo = game.form.Memcode;
        EXPECT_TRUE(memo.Visible) << event;
        if (event == "sleep 150") {
            // Counted before the checks, so it equals the number of file lines that must already
            // be in the memo.
            ++sleeps;
            // The line is on screen before its pause.
            EXPECT_EQ(memo.Lines, memcodeAtStart + numberedLines("door1 line", 1, sleeps));
            // The event arrives before the clock moves on: it reads 0 at the first pause, 150 at
            // the second and 1350 at the tenth.
            EXPECT_EQ(game.platform.clock(), 150 * (sleeps - 1));
        } else {
            EXPECT_EQ(memo.Lines, memcodeAtStart + numberedLines("door1 line", 1, 10));
            // The box comes after all ten pauses, 10 * 150 = 1500, with no further waiting.
            EXPECT_EQ(game.platform.clock(), 1500);
        }
    };
    EXPECT_TRUE(game.form.code1());
    EXPECT_EQ(game.platform.transcript(), repeat("sleep 150", 10) + Lines{codeBox + "384"});
    EXPECT_FALSE(game.form.Memcode.Visible);
    // Opening is the caller's business: the sequence leaves map, figure and patrol alone.
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_FALSE(game.form.Timer2.Enabled);
    EXPECT_FALSE(game.form.Timer3.Enabled);
}

TEST(DoorOne, ThreeWrongEntriesSendThePlayerBackOutside) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    enterDoor(game, game.form.Backgroundout);
    game.platform.answer("111");
    game.platform.answer("571"); // the other door's code
    game.platform.answer("222");
    int messages = 0;
    game.platform.onEvent = [&](const std::string& event) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix. Pauses and boxes are passed over.
        if (event.rfind("message", 0) != 0) return;
        ++messages;
        // The message shows over the outdoor map with the figure already home, the patrol
        // still held.
        EXPECT_EQ(game.form.player.Left, 408);
        // The order matters here: the figure, the map and the memo are put right before the
        // message, while the timers restart only after it has closed. Otherwise the patrol could
        // move while the player is reading.
        EXPECT_EQ(game.form.player.Top, 408);
        EXPECT_TRUE(game.form.player.Visible);
        EXPECT_TRUE(game.form.Backgroundout.Visible);
        EXPECT_FALSE(game.form.Memcode.Visible);
        EXPECT_FALSE(game.form.Timer2.Enabled);
        EXPECT_FALSE(game.form.Timer3.Enabled);
    };
    EXPECT_FALSE(game.form.code1());
    // Confirms that the callback reached its checks, and did so for a single message.
    EXPECT_EQ(messages, 1);
    const Lines expected = repeat("sleep 150", 10) +
                           Lines{codeBox + "111", codeBox + "571", codeBox + "222", wrongCode};
    EXPECT_EQ(game.platform.transcript(), expected);
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled);
    EXPECT_EQ(game.form.player.Left, 408);
    EXPECT_EQ(game.form.player.Top, 408);
    EXPECT_TRUE(game.form.player.Visible);
    EXPECT_TRUE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Memcode.Visible);
}

// Door 1 adds to the memo without clearing it. After two visits it holds the 8 lines from the
// start and twice 10 from the file, 28 in all, and the clear counter is still 0.
TEST(DoorOne, EachVisitAppendsTheSameTenLines) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    EXPECT_FALSE(game.form.code1()); // three cancels
    EXPECT_EQ(game.form.Memcode.Lines, memcodeAtStart + numberedLines("door1 line", 1, 10));
    game.platform.answer("384");
    EXPECT_TRUE(game.form.code1());
    EXPECT_EQ(game.form.Memcode.Lines, memcodeAtStart + numberedLines("door1 line", 1, 10) +
                                           numberedLines("door1 line", 1, 10));
    EXPECT_EQ(game.form.Memcode.ClearCount, 0u);
}

TEST(DoorOne, AShortFileGivesEmptyLines) {
    StoryDir dir;
    // Three lines with three different endings: carriage return and line feed, line feed alone,
    // and the end of the file. The carriage return must not end up in the text, and the seven
    // reads past the end give empty lines, each with its usual pause.
    dir.write("codedoor1.txt", "a\r\nb\nc");
    Game game;
    game.platform.answer("384");
    EXPECT_TRUE(game.form.code1());
    EXPECT_EQ(game.form.Memcode.Lines,
              (memcodeAtStart + Lines{"a", "b", "c", "", "", "", "", "", "", ""}));
    EXPECT_EQ(game.platform.count("sleep 150"), 10);
}

// ---- Door 2 -----------------------------------------------------------------------------------

std::string door2Header() {
    // Door 2 puts its introduction into the memo as a single line, whereas door 1's stands there
    // as separate lines.
    const std::string text = "We analysed the codefield. You should see 3 columns with numbers "
                             "in a few seconds. Each column contains one number of the code. See "
                             "if you can find the right one!";
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(text.size(), 162u);
    // The text is followed by 28 blanks and 59 dashes: 162 + 28 + 59 = 249 characters. The lengths
    // are checked so that an edit to the text above is noticed here and not as a puzzling mismatch
    // in the memo.
    std::string header = text + std::string(28, ' ') + std::string(59, '-');
    EXPECT_EQ(header.size(), 249u);
    return header;
}

const std::string chartTitle = "Analysis of codefield to get access to VIZ intelligence room";
// The same heights as in CodefieldBars, but as double, the form in which they are compared with
// the Y values of the chart.
constexpr std::array<double, 10> bars{8, 25, 4, 15, 2, 35, 13, 28, 7, 12};

// The chart as the input box finds it: flat, shown, titled, ten bars in order.
void expectAnalysisChart(const TForm1& f) {
    // The caller invokes this at the first code box, since the chart is hidden again by the time
    // the sequence returns.
    EXPECT_TRUE(f.Chart1.Visible);
    EXPECT_FALSE(f.Chart1.View3D);
    EXPECT_EQ(f.Chart1.Title, Lines{chartTitle});
    // The inner parentheses keep the commas of the array type and its values from splitting the
    // macro's arguments.
    EXPECT_EQ(f.CodefieldBars, (std::array<std::int32_t, 10>{8, 25, 4, 15, 2, 35, 13, 28, 7, 12}));
    // Guards the indexing below. A failed ASSERT leaves this helper alone, and the test that
    // called it continues.
    ASSERT_EQ(f.Series1.Points.size(), 10u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const TChartPoint& p = f.Series1.Points[i];
        // The bars stand at 0 to 9 in the order of the array, so a swapped pair shows up in Y
        // while X stays right.
        EXPECT_EQ(p.X, static_cast<double>(i)) << "point " << i;
        EXPECT_EQ(p.Y, bars[i]) << "point " << i;
        EXPECT_EQ(p.Label, "") << "point " << i;
        EXPECT_EQ(p.Color, 0x20000000u) << "point " << i;
    }
}

// Watches a door 2 sequence event by event: two screens, then the chart with the first box.
struct Door2Watch {
    // Must stay the first member: start reads the clock through it, and members are initialised in
    // the order of their declaration.
    Game& game;
    std::string header = door2Header();
    // Taken when the watch is created, so the watch belongs directly before the run it measures. A
    // second visit can then be timed without regard to what the first one added to the clock.
    std::int64_t start = game.platform.clock();
    int event = 0;
    int boxes = 0;

    void operator()(const std::string& e) {
        const TForm1& f = game.form;
        const TMemo& memo = f.Memcode;
        ++event;
        // Adds the number and text of the event to every failure in this call, including those
        // reported from expectAnalysisChart.
        SCOPED_TRACE("event " + std::to_string(event) + ": " + e);
        if (event <= 10) { // first screen
            EXPECT_EQ(e, "sleep 250");
            EXPECT_EQ(memo.Lines, Lines{header} + numberedLines("door2 line", 1, event));
        } else if (event == 11) { // the screen stands
            EXPECT_EQ(e, "sleep 5000");
            EXPECT_EQ(memo.Lines, Lines{header} + numberedLines("door2 line", 1, 10));
        } else if (event <= 22) { // second screen, on an emptied memo
            EXPECT_EQ(e, "sleep 250");
            EXPECT_EQ(memo.Lines, numberedLines("door2 line", 11, event - 1));
        } else if (e.rfind(codeBox, 0) == 0) {
            // The chart is examined at the first box; later boxes are merely counted.
            if (++boxes == 1) {
                // Ten short pauses, the long one and eleven short ones: 2500 + 5000 + 2750 =
                // 10250.
                EXPECT_EQ(game.platform.clock() - start, 10250);
                EXPECT_EQ(memo.Lines, numberedLines("door2 line", 11, 21));
                expectAnalysisChart(f);
            }
            // Boxes must leave before the two checks at the end, which demand a hidden chart,
            // while at a box the chart is showing.
            return;
        } else {
            return;
        }
        // Reached by the 22 pauses only: through both screens the memo is visible and the chart is
        // not.
        EXPECT_TRUE(memo.Visible);
        EXPECT_FALSE(f.Chart1.Visible) << "the chart shows before its bars";
    }
};

TEST(DoorTwo, TwoScreensThenTheChartThenTheCode) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    enterDoor(game, game.form.Backgroundin);
    game.platform.answer("571");
    Door2Watch watch{game};
    // The watch is captured by reference, so that its box count can be read after the sequence has
    // ended.
    game.platform.onEvent = [&](const std::string& e) { watch(e); };
    EXPECT_TRUE(game.form.code2());
    EXPECT_EQ(game.platform.transcript(), repeat("sleep 250", 10) + Lines{"sleep 5000"} +
                                              repeat("sleep 250", 11) + Lines{codeBox + "571"});
    EXPECT_EQ(watch.boxes, 1);
    // Success hides the chart; the memo stays for the caller to hide.
    EXPECT_FALSE(game.form.Chart1.Visible);
    EXPECT_TRUE(game.form.Memcode.Visible);
    EXPECT_EQ(game.form.Memcode.Lines, numberedLines("door2 line", 11, 21));
    EXPECT_EQ(game.platform.count("message"), 0);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
}

TEST(DoorTwo, ThreeWrongEntriesSendThePlayerBackToTheIndoorMap) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    enterDoor(game, game.form.Backgroundin);
    // Three different failures: the code of the other door, a cancelled box, and the beginning of
    // the right code, which shows that a partial match does not count.
    game.platform.answer("384"); // the other door's code
    game.platform.answer(std::nullopt);
    game.platform.answer("57");
    int messages = 0;
    game.platform.onEvent = [&](const std::string& event) {
        if (event.rfind("message", 0) != 0) return;
        ++messages;
        EXPECT_EQ(game.form.player.Left, 408);
        EXPECT_EQ(game.form.player.Top, 408);
        EXPECT_TRUE(game.form.player.Visible);
        // The failure brings back the indoor map, not the outdoor one, so the player does not have
        // to pass door 1 again.
        EXPECT_TRUE(game.form.Backgroundin.Visible);
        EXPECT_FALSE(game.form.Backgroundout.Visible);
        EXPECT_FALSE(game.form.Chart1.Visible);
        EXPECT_FALSE(game.form.Memcode.Visible);
        EXPECT_FALSE(game.form.Timer2.Enabled);
        EXPECT_FALSE(game.form.Timer3.Enabled);
    };
    EXPECT_FALSE(game.form.code2());
    EXPECT_EQ(messages, 1);
    // The last four events are the three boxes and the message. The pauses before them are covered
    // by the test of the successful run.
    std::vector<std::string> tail(game.platform.transcript().end() - 4,
                                  game.platform.transcript().end());
    EXPECT_EQ(tail, (Lines{codeBox + "384", codeBox + "cancel", codeBox + "57", wrongCode}));
    // While the message was open both timers were still off; they run again once it has closed.
    EXPECT_TRUE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled);
    EXPECT_TRUE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_TRUE(game.form.player.Visible);
    EXPECT_FALSE(game.form.Chart1.Visible);
    EXPECT_FALSE(game.form.Memcode.Visible);
}

TEST(DoorTwo, ASecondTryShowsTheSameScreensAndTenBarsNeverTwenty) {
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    EXPECT_FALSE(game.form.code2()); // three cancels
    // Wipes the bar values of the first visit, so the check at the box can succeed only if the
    // second visit sets them again.
    game.form.CodefieldBars.fill(0);
    // Drops the events of the first visit, so the comparison below covers the second one alone.
    game.platform.takeTranscript();

    game.platform.answer(std::nullopt);
    game.platform.answer("571");
    Door2Watch watch{game};
    game.platform.onEvent = [&](const std::string& e) { watch(e); };
    EXPECT_TRUE(game.form.code2());
    EXPECT_EQ(watch.boxes, 2);
    const Lines expected = repeat("sleep 250", 10) + Lines{"sleep 5000"} + repeat("sleep 250", 11) +
                           Lines{codeBox + "cancel", codeBox + "571"};
    EXPECT_EQ(game.platform.takeTranscript(), expected);
    // Hidden again, the chart keeps its title and its ten points.
    EXPECT_EQ(game.form.Chart1.Title, Lines{chartTitle});
    // Two visits that each added ten points without clearing would leave twenty.
    EXPECT_EQ(game.form.Series1.Points.size(), 10u);
}

// ---- Both doors: the outcome of the entries ---------------------------------------------------

struct OutcomeCase {
    // Here boxes counts up to three, because the door sequence asks for the first entry in a box
    // as well, in contrast to the cases for CheckCode above.
    const char* rule;
    int door;
    std::vector<std::optional<std::string>> answers;
    bool opens;
    int boxes;
};

// Prints the rule of a failing case, as for the other parameter types.
std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) {
    return out << c.rule;
}

class DoorOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(DoorOutcome, OpensOnItsOwnCodeWithinThreeEntries) {
    const OutcomeCase& c = GetParam();
    StoryDir dir;
    testing::writeCodefields(dir);
    Game game;
    for (const auto& a : c.answers)
        game.platform.answer(a);
    // Any door number other than 1 runs door 2.
    bool opened = c.door == 1 ? game.form.code1() : game.form.code2();
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(game.codeBoxes(), c.boxes);
    EXPECT_EQ(game.platform.count("message"), c.opens ? 0 : 1);
    // Together with the line before, this says that there is exactly one message on failure and
    // that it is the one about the wrong code.
    EXPECT_EQ(game.platform.count(wrongCode), c.opens ? 0 : 1);
    // In a new game the figure is hidden, and a successful sequence leaves it so; a failed one
    // brings it back.
    EXPECT_EQ(game.form.player.Visible, !c.opens);
    EXPECT_FALSE(game.form.Chart1.Visible);
}

// The two doors get matching cases, so a difference in how they judge entries stands out. In the
// cases of three wrong entries the right code waits as a fourth answer and must not be used, and
// an empty list means that all three boxes are cancelled.
INSTANTIATE_TEST_SUITE_P(
    BothDoors, DoorOutcome,
    ::testing::Values(OutcomeCase{"door 1, right first", 1, {"384"}, true, 1},
                      OutcomeCase{"door 1, right third", 1, {"1", "2", "384"}, true, 3},
                      OutcomeCase{"door 1, three wrong", 1, {"1", "2", "3", "384"}, false, 3},
                      OutcomeCase{"door 1, door 2's code", 1, {"571", "571", "571"}, false, 3},
                      OutcomeCase{"door 1, all cancelled", 1, {}, false, 3},
                      OutcomeCase{"door 2, right first", 2, {"571"}, true, 1},
                      OutcomeCase{"door 2, right third", 2, {"1", "2", "571"}, true, 3},
                      OutcomeCase{"door 2, three wrong", 2, {"1", "2", "3", "571"}, false, 3},
                      OutcomeCase{"door 2, door 1's code", 2, {"384", "384", "384"}, false, 3},
                      OutcomeCase{"door 2, all cancelled", 2, {}, false, 3}));

// ---- A codefield file that cannot be opened ----------------------------------------------------

TEST(MissingCodefield, DoorOneLeavesNoMapAndNoPlayer) {
    StoryDir dir; // no codedoor1.txt
    Game game;
    game.arriveOutdoors();
    game.placePlayer(408, 11);
    // The key handler is run as the program would run it, with the error caught outside, so the
    // checks below see the state at the point where the step broke off.
    auto error = runHandler([&] { game.press(VK_UP); });
    EXPECT_EQ(error, "File not found.");
    EXPECT_FALSE(game.form.Memcode.Visible);
    // The file is opened before anything is added to the memo, so its starting text is unchanged.
    EXPECT_EQ(game.form.Memcode.Lines, memcodeAtStart);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_FALSE(game.form.MovinGuard1.Visible);
    EXPECT_FALSE(game.form.MovinGuard2.Visible);
    // The zone stopped the patrol before the door ran. The error skips the code that would start
    // it again, so it stays off.
    EXPECT_FALSE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.platform.transcript().empty());
    // With the figure hidden the arrow keys do nothing more.
    game.press(VK_DOWN);
    // Top is still the 10 that the step into the zone reached; a step down would have made it 11.
    EXPECT_EQ(game.form.player.Top, 10);
}

TEST(MissingCodefield, DoorTwoLeavesOnlyTheHeaderLineUnseen) {
    StoryDir dir;
    dir.writeLines("codedoor1.txt", "door1 line", 10); // only door 2's file is missing
    Game game;
    game.showIndoors();
    // A visible guard and a running Timer3 give the later checks something to show: the guard must
    // have been hidden by the zone, while the timer must have been left alone.
    game.form.MovinGuard1.Visible = true;
    game.form.MovinGuard1.Left = 200;
    game.form.Timer3.Enabled = true;
    game.placePlayer(408, 11);
    auto error = runHandler([&] { game.press(VK_UP); });
    EXPECT_EQ(error, "File not found.");
    EXPECT_FALSE(game.form.Memcode.Visible);
    // Door 2 replaces the memo's text with its header before it opens the file, so the starting
    // lines are gone, unlike at door 1. The memo has not been shown yet, so the player sees none
    // of it.
    EXPECT_EQ(game.form.Memcode.Lines, Lines{door2Header()});
    EXPECT_FALSE(game.form.Backgroundin.Visible);
    EXPECT_FALSE(game.form.Backgroundout.Visible);
    EXPECT_FALSE(game.form.player.Visible);
    EXPECT_FALSE(game.form.MovinGuard1.Visible);
    EXPECT_FALSE(game.form.MovinGuard2.Visible);
    EXPECT_FALSE(game.form.Chart1.Visible);
    EXPECT_FALSE(game.form.Timer2.Enabled);
    EXPECT_TRUE(game.form.Timer3.Enabled); // no branch of the door zone stops it
    // The error comes before the first pause, so neither a wait nor a box nor a message was
    // recorded.
    EXPECT_TRUE(game.platform.transcript().empty());
}

} // namespace
} // namespace kelvarn
