// Whole games on the fake platform, through the handlers that the window calls: from the title
// to the thank-you caption, then "Play again" and a second game with what the first one left.
#include "safe_routes.h"
#include "terminal_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvarn {
namespace {

using namespace terminal_fixtures;

// Guard-free ways from the start point into the door zone, with the patrol standing where it
// starts; both reach the zone at their very last press.
const Route outdoorRoute = safeRoute("outdoor");
const Route indoorRoute = safeRoute("indoor");

// The cube numbers of the story, one a line, side 1 first:
// red    2 4 3 2   a*b+c+d = 8+3+2  = 13 M
// blue   3 6 5 8   a*c-b-d = 15-6-8 =  1 A
// yellow 4 9 6 8   a*c-b-d = 24-9-8 =  7 G
// pink   3 1 3 4   a*d+b+c = 12+1+3 = 16 P
// brown  7 3 5 3   b*d     = 3*3    =  9 I
// white  1 1 2 2   b*c+a+d = 2+1+2  =  5 E
const std::string cubeNumbers =
    "2\n4\n3\n2\n3\n6\n5\n8\n4\n9\n6\n8\n3\n1\n3\n4\n7\n3\n5\n3\n1\n1\n2\n2\n";

std::vector<std::string> repeated(const std::string& event, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), event);
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(prefix + " " + std::to_string(i));
    return lines;
}

std::int64_t pauseTotal(const std::vector<std::string>& transcript) {
    std::int64_t total = 0;
    for (const auto& e : transcript)
        if (e.rfind("sleep ", 0) == 0) total += std::stoll(e.substr(6));
    return total;
}

// The game's own timing, phase by phase.
const std::vector<std::string> briefingPauses =
    joined({repeated("sleep 250", 5), repeated("sleep 500", 7), repeated("sleep 250", 9)});
const std::vector<std::string> flightPauses = repeated("sleep 20", 580);
const std::vector<std::string> door1Events =
    joined({repeated("sleep 150", 10), {"input Codefield|Enter the right code| -> 384"}});
const std::vector<std::string> door2Events =
    joined({repeated("sleep 250", 10),
            {"sleep 5000"},
            repeated("sleep 250", 11),
            {"input Codefield|Enter the right code| -> 571"}});
const std::vector<std::string> cipherEvents = repeated("randomize", 7);
const std::vector<std::string> endingPauses = joined({repeated("sleep 250", 18), {"sleep 20000"}});

// Marks, for a trace of the test's system calls, where the game's part of a test begins and
// ends: the story folder that the fixture writes before and removes after lies outside the
// marks, so every call between them is the game's. A mark is the look-up of a path that does
// not exist.
struct GamePart {
    GamePart() { mark("/kelvarn-trace/the-game-begins"); }
    ~GamePart() { mark("/kelvarn-trace/the-game-ends"); }
    GamePart(const GamePart&) = delete;
    GamePart& operator=(const GamePart&) = delete;
    static void mark(const char* path) { static_cast<void>(::access(path, F_OK)); }
};

// The story of the whole games, written when the folder is made.
struct WholeGameStory : StoryDir {
    WholeGameStory() {
        writeLines("coded.txt", "coded", 5);
        writeLines("translation.txt", "translation", 7);
        writeLines("assignment.txt", "assignment", 9);
        writeLines("explanation.txt", "explanation", 6);
        writeLines("codedoor1.txt", "codefield one", 10);
        writeLines("codedoor2.txt", "codefield two", 21);
        write("Cubenumbers.txt", cubeNumbers);
        writeLines("theirplan.txt", "plan", 18);
    }
};

class WholeGame : public ::testing::Test {
protected:
    template <class Handler> void play(Handler&& handler) {
        EXPECT_EQ(run(platform, std::forward<Handler>(handler)), std::nullopt);
    }

    void keyOnWindow(char c) {
        play([&] {
            char key = c;
            form.FormKeyPress(key);
        });
    }

    // Types into a box whose key handler sees each character first; Enter types nothing.
    template <class KeyHandler> void typeInto(TEdit& box, const std::string& text, KeyHandler on) {
        for (char c : text) {
            char key = c;
            play([&] { on(key); });
            if (key != '\r') box.Text += key;
        }
    }

    // Walks a route; gives the number of the press at which the first input box opened.
    int walk(const Route& route) {
        int presses = 0;
        int askedAt = 0;
        platform.onEvent = [&](const std::string& event) {
            if (event.rfind("input ", 0) == 0 && askedAt == 0) askedAt = presses;
        };
        for (const RouteLeg& leg : route) {
            const std::uint16_t key = leg.key;
            for (int i = 0; i < leg.presses; ++i) {
                ++presses;
                play([&] { form.FormKeyDown(key); });
            }
        }
        platform.onEvent = nullptr;
        EXPECT_EQ(askedAt, presses) << "the door sequence starts at the route's last press";
        return askedAt;
    }

    int flyWhileTimer1Ticks() {
        int ticks = 0;
        while (form.Timer1.Enabled && ticks < 10000) {
            ++ticks;
            play([&] { form.Timer1Timer(); });
            if (form.labexpl.Caption != captions.back().second)
                captions.emplace_back(form.Heli.Left, form.labexpl.Caption);
        }
        return ticks;
    }

    // The first game, checked phase by phase; the transcript of each phase is the game's own
    // timing and nothing else.
    void playFirstGame() {
        // Title screen.
        EXPECT_EQ(visibleControls(form),
                  (std::vector<std::string>{"Label1", "labdecoding", "labBegin", "labexpl"}));
        EXPECT_EQ(form.Label1.Caption, "Kelvarn");
        EXPECT_EQ(form.labBegin.Caption, "Press Enter");
        keyOnWindow('\r');
        EXPECT_TRUE(form.edtentername.Visible);
        EXPECT_EQ(form.labentername.Caption, "Enter Your Codename");
        EXPECT_TRUE(form.Label1.Visible) << "the prompt stands under the title";
        EXPECT_FALSE(form.labBegin.Visible);

        // Codename and briefing.
        typeInto(form.edtentername, "Falcon\r", [&](char& key) { form.edtenternameKeyPress(key); });
        EXPECT_EQ(form.Codename, "Falcon");
        EXPECT_FALSE(form.Label1.Visible);
        EXPECT_TRUE(form.btnshow.Visible);
        play([&] { form.btnshowClick(); });
        EXPECT_EQ(form.MemoCoded.Lines, numbered("coded", 5));
        EXPECT_EQ(form.MemoCoded.Height, 129);
        play([&] { form.btndecodeClick(); });
        EXPECT_EQ(form.Memotrans.Lines, numbered("translation", 7));
        EXPECT_TRUE(form.labdecoding.Visible);
        EXPECT_EQ(form.labdecoding.Caption, "decoding complete");
        play([&] { form.btnAssClick(); });
        EXPECT_EQ(form.MemoCoded.Lines, joined({{"Welcome Falcon."}, numbered("assignment", 9)}));
        EXPECT_EQ(form.MemoCoded.Height, 155);
        EXPECT_EQ(visibleControls(form),
                  (std::vector<std::string>{"btntake", "labexpl", "MemoCoded"}));
        EXPECT_EQ(platform.takeTranscript(), briefingPauses);

        // The flight, tick by tick.
        play([&] { form.btntakeClick(); });
        EXPECT_EQ(flyWhileTimer1Ticks(), 581); // 580 moving ticks, then the one that stops
        EXPECT_EQ(captions, (std::vector<std::pair<int, std::string>>{{0, ""},
                                                                      {10, "explanation 1"},
                                                                      {110, "explanation 2"},
                                                                      {220, "explanation 3"},
                                                                      {330, "explanation 4"},
                                                                      {440, "explanation 5"},
                                                                      {540, "explanation 6"}}));
        EXPECT_EQ(form.Heli.Left, 580);
        EXPECT_EQ(platform.takeTranscript(), flightPauses);
        EXPECT_EQ(visibleControls(form),
                  (std::vector<std::string>{"Backgroundout", "player", "MovinGuard2"}));
        EXPECT_EQ(form.player.Left, 408);
        EXPECT_EQ(form.player.Top, 408);
        EXPECT_TRUE(form.Timer2.Enabled);

        // Door 1 at the end of the outdoor route.
        platform.answer("384");
        walk(outdoorRoute);
        EXPECT_EQ(platform.takeTranscript(), door1Events);
        EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Backgroundin", "player"}));
        EXPECT_EQ(form.player.Left, 408);
        EXPECT_EQ(form.player.Top, 408);
        EXPECT_EQ(form.Memcode.Lines.size(), 8u + 10u);
        EXPECT_EQ(form.Memcode.Lines.back(), "codefield one 10");

        // Door 2 at the end of the indoor route: the hacking screen.
        platform.answer("571");
        walk(indoorRoute);
        EXPECT_EQ(platform.takeTranscript(), door2Events);
        EXPECT_EQ(visibleControls(form),
                  (std::vector<std::string>{"labBegin", "Hacking", "Password"}));
        EXPECT_EQ(form.labBegin.Caption, "Press Space");
        EXPECT_EQ(form.Password.Text, "");

        // Space, the colours, the cipher.
        keyOnWindow(' ');
        EXPECT_EQ(visibleControls(form), puzzleScreen);
        form.Formula1.Text = "green";
        form.Formula2.Text = "orange";
        form.Formula3.Text = "purple";
        form.Formula4.Text = "light_blue";
        form.Formula5.Text = "dark_orange";
        form.Formula6.Text = "black";
        play([&] { form.getpasswordClick(); });
        EXPECT_EQ(form.PWD.Text, "MAGPIE");
        EXPECT_EQ(platform.takeTranscript(), cipherEvents);

        // The password, the plan and the thanks.
        typeInto(form.Password, form.PWD.Text + "\r",
                 [&](char& key) { form.PasswordKeyPress(key); });
        EXPECT_EQ(platform.takeTranscript(), endingPauses);
        EXPECT_EQ(form.Memcode.Lines, numbered("plan", 18));
        EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Label1", "btnagain"}));
        EXPECT_EQ(form.Label1.Caption, "Thank you for playing kelvarn");
        EXPECT_EQ(form.Label1.FontSize, 14);

        EXPECT_EQ(platform.count("message "), 0);
        EXPECT_EQ(platform.count("error "), 0);
    }

    WholeGameStory dir;
    // After the story folder is written, before the window is made; ends after the window is
    // gone, before the folder is removed.
    GamePart gamePart;
    FakePlatform platform;
    TForm1 form{platform};
    std::vector<std::pair<int, std::string>> captions{{0, ""}};
};

TEST_F(WholeGame, FirstGameFromTitleToThanksTakesTheGamesOwnTime) {
    playFirstGame();
    EXPECT_EQ(pauseTotal(platform.transcript()), platform.clock());
    EXPECT_EQ(platform.clock(), (5 * 250 + 7 * 500 + 9 * 250)      // briefing
                                    + 580 * 20                     // flight
                                    + 10 * 150                     // door 1
                                    + (10 * 250 + 5000 + 11 * 250) // door 2
                                    + (18 * 250 + 20000));         // ending
}

TEST_F(WholeGame, SecondGameFindsWhatTheFirstLeft) {
    playFirstGame();
    const std::int64_t firstGame = platform.clock();

    // While the thanks stand, the one patrol timer still on changes nothing.
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_TRUE(form.Timer3.Enabled);
    const int guard1 = form.MovinGuard1.Left;
    const int guard2 = form.MovinGuard2.Left;
    for (int i = 0; i < 50 && form.Timer3.Enabled; ++i)
        play([&] { form.Timer3Timer(); });
    EXPECT_EQ(form.MovinGuard1.Left, guard1);
    EXPECT_EQ(form.MovinGuard2.Left, guard2);
    EXPECT_FALSE(form.MovinGuard1.Visible);
    EXPECT_FALSE(form.MovinGuard2.Visible);

    // "Play again": the codename prompt without the title.
    play([&] { form.btnagainClick(); });
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"edtentername", "labentername"}));
    EXPECT_EQ(form.edtentername.Text, "");
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
    EXPECT_EQ(form.Label1.Caption, "Thank you for playing kelvarn");

    // The briefing: the memo stays 155 high and "decoding complete" is never seen.
    typeInto(form.edtentername, "Kestrel\r", [&](char& key) { form.edtenternameKeyPress(key); });
    EXPECT_EQ(form.Codename, "Kestrel");
    platform.onEvent = [&](const std::string&) {
        EXPECT_FALSE(form.labdecoding.Visible);
        EXPECT_EQ(form.MemoCoded.Height, 155);
    };
    play([&] { form.btnshowClick(); });
    play([&] { form.btndecodeClick(); });
    platform.onEvent = nullptr;
    EXPECT_EQ(form.MemoCoded.Lines, numbered("coded", 5));
    EXPECT_FALSE(form.labdecoding.Visible);
    play([&] { form.btnAssClick(); });
    EXPECT_EQ(form.MemoCoded.Lines.front(), "Welcome Kestrel.");
    EXPECT_EQ(platform.takeTranscript(), briefingPauses);

    // The flight is skipped at the first tick; the patrol stands where it was.
    play([&] { form.btntakeClick(); });
    EXPECT_EQ(flyWhileTimer1Ticks(), 1);
    EXPECT_TRUE(platform.takeTranscript().empty());
    EXPECT_EQ(visibleControls(form),
              (std::vector<std::string>{"Backgroundout", "player", "MovinGuard2"}));
    EXPECT_EQ(form.MovinGuard2.Left, guard2);
    EXPECT_EQ(form.labexpl.Caption, "explanation 6");
    EXPECT_TRUE(form.Timer2.Enabled);

    // Door 1 appends its lines below the first game's plan.
    platform.answer("384");
    walk(outdoorRoute);
    EXPECT_EQ(platform.takeTranscript(), door1Events);
    EXPECT_EQ(form.Memcode.Lines, joined({numbered("plan", 18), numbered("codefield one", 10)}));
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Backgroundin", "player"}));

    platform.answer("571");
    walk(indoorRoute);
    EXPECT_EQ(platform.takeTranscript(), door2Events);
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"labBegin", "Hacking", "Password"}));

    // The terminal keeps the first game's texts: Enter wins at once.
    EXPECT_EQ(form.Password.Text, "MAGPIE");
    keyOnWindow(' ');
    EXPECT_EQ(visibleControls(form), puzzleScreen);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    EXPECT_EQ(form.Formula5.Text, "dark_orange");
    play([&] {
        char key = '\r';
        form.PasswordKeyPress(key);
    });
    EXPECT_EQ(platform.takeTranscript(), endingPauses);
    EXPECT_EQ(visibleControls(form), (std::vector<std::string>{"Label1", "btnagain"}));
    EXPECT_EQ(form.Label1.Caption, "Thank you for playing kelvarn");

    EXPECT_EQ(platform.clock() - firstGame, (5 * 250 + 7 * 500 + 9 * 250) + 10 * 150 +
                                                (10 * 250 + 5000 + 11 * 250) + (18 * 250 + 20000));
    EXPECT_EQ(pauseTotal(platform.transcript()), platform.clock());
    EXPECT_EQ(platform.count("message "), 0);
    EXPECT_EQ(platform.count("error "), 0);
}

} // namespace
} // namespace kelvarn
