// The platform every view runs the game on: the box that opens again, what a recording writes
// down of the boxes and the random numbers, and the seeded random numbers.
#include "session/game_platform.h"
#include "virtual_view.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvarn::test {
namespace {

// A view whose input boxes answer from a list, and which keeps what it was asked.
class ScriptedBoxes : public GamePlatform::View {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked; // "pause 20", "message x", "input Caption again"

    void pause(int ms) override { asked.push_back("pause " + std::to_string(ms)); }
    void message(const std::string& text) override { asked.push_back("message " + text); }
    std::optional<std::string> input(const std::string& caption, const std::string&,
                                     const std::string&, bool again) override {
        asked.push_back("input " + caption + (again ? " again" : ""));
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class Recorder : public VirtualView {
public:
    std::vector<std::pair<std::string, Recorded>> lines;
    std::vector<std::string> notes;
    void record(const std::string& line, Recorded kind) override { lines.emplace_back(line, kind); }
    void note(const std::string& line) override { notes.push_back(line); }
};

// The same box straight after it was answered is "again"; a pause or a message between, or
// another box, makes it a new one.
TEST(GamePlatform, ABoxOpensAgainOnlyStraightAfterTheSameBox) {
    ScriptedBoxes view;
    GamePlatform platform(view, 1);
    for (int i = 0; i < 8; ++i)
        view.answers.emplace_back("1");
    platform.InputBox("Door", "Code", "");
    platform.InputBox("Door", "Code", "");
    platform.InputBox("Door", "Other", "");
    platform.Sleep(20);
    platform.InputBox("Door", "Other", "");
    platform.ShowMessage("Wrong");
    platform.InputBox("Door", "Other", "");
    platform.InputBox("Door", "Other", "");
    EXPECT_EQ(view.asked, (std::vector<std::string>{"input Door", "input Door again", "input Door",
                                                    "pause 20", "input Door", "message Wrong",
                                                    "input Door", "input Door again"}));
}

TEST(GamePlatform, AnswersAndRandomNumbersAreWrittenDownAndTranscribed) {
    ScriptedBoxes view;
    Recorder recorder;
    GamePlatform platform(view, 7);
    platform.recordTo(&recorder);
    view.answers = {std::string("k3y"), std::nullopt};
    EXPECT_EQ(platform.InputBox("Door", "Code", "0"), "k3y");
    EXPECT_EQ(platform.InputBox("Door", "Code", "0"), "0") << "Cancel gives the default";
    platform.Randomize();
    const int value = platform.Random(10);
    platform.Sleep(5);
    using Recorded = SessionBackend::Recorded;
    EXPECT_EQ(recorder.lines, (std::vector<std::pair<std::string, Recorded>>{
                                  {"answer k3y", Recorded::Answer},
                                  {"cancel", Recorded::Answer},
                                  {"random " + std::to_string(value), Recorded::Answer}}));
    EXPECT_EQ(recorder.notes,
              (std::vector<std::string>{"input Door|Code|0 -> k3y", "input Door|Code|0 -> cancel",
                                        "randomize", "random 10 -> " + std::to_string(value),
                                        "sleep 5"}));
}

// Until Randomize, the numbers follow the seed: two platforms with one seed agree.
TEST(GamePlatform, RandomNumbersFollowTheSeedAndStayInRange) {
    ScriptedBoxes one, two;
    GamePlatform a(one, 0x4b656c76u), b(two, 0x4b656c76u);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Random(6);
        EXPECT_EQ(x, b.Random(6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
    }
    EXPECT_EQ(a.Random(0), 0);
}

} // namespace
} // namespace kelvarn::test
