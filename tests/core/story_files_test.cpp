// The game's own story files in data/: every line the game reads is there and fits where it is
// shown, the codefields agree with the door codes and the cube numbers spell the password.
#include "core/doors/checkcode.h"
#include "core/form/form.h"
#include "core/story/reader.h"
#include "core/terminal/cipher.h"

#include "fake_platform.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

// The first n lines of a story file, read as the game reads them.
std::vector<std::string> readStory(const std::string& name, int n) {
    TextFile file;
    Bind(file, std::string(KELVARN_SOURCE_DIR) + "/data/" + name);
    Open(file);
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(ReadLine(file));
    return lines;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

struct FileCase {
    const char* name;
    int lines;     // how many the game reads
    int maxLength; // longest line that shows whole where it goes
    const char* shownIn;
};

// The memos wrap long lines; these lengths keep each line on one row, so that a reveal never
// scrolls its first lines out of view. The explanation label does not wrap at all: from Left 40
// in 19-pixel Arial a longer caption runs off the window.
const FileCase storyFiles[] = {
    {"coded.txt", 5, 40, "MemoCoded, 273 pixels wide"},
    {"translation.txt", 7, 42, "Memotrans, 281 pixels wide"},
    {"assignment.txt", 9, 42, "MemoCoded, after the welcome line"},
    {"explanation.txt", 6, 48, "labexpl, 19-pixel Arial from Left 40"},
    {"codedoor1.txt", 10, 28, "Memcode, 185 pixels wide"},
    {"codedoor2.txt", 21, 28, "Memcode, 185 pixels wide"},
    {"Cubenumbers.txt", 24, 11, "nowhere: converted to numbers"},
    {"theirplan.txt", 18, 28, "Memcode, 185 pixels wide"},
};

class StoryFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(StoryFile, EveryLineTheGameReadsIsThereAndFitsItsControl) {
    const FileCase& c = GetParam();
    std::vector<std::string> lines = readStory(c.name, c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_FALSE(line.empty()) << c.name << " line " << i + 1 << " is missing";
        EXPECT_LE(line.size(), static_cast<std::size_t>(c.maxLength))
            << c.name << " line " << i + 1 << " is cut in " << c.shownIn << ": " << line;
        EXPECT_TRUE(
            std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 32 && ch < 127; }))
            << c.name << " line " << i + 1 << " is not plain ASCII: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, StoryFile, ::testing::ValuesIn(storyFiles),
                         [](const ::testing::TestParamInfo<FileCase>& param) {
                             std::string name = param.param.name;
                             name.erase(name.find('.'));
                             return name;
                         });

// Each line of a codefield: three columns of numbers.
std::vector<std::array<std::string, 3>> codefieldRows(const std::vector<std::string>& lines) {
    std::vector<std::array<std::string, 3>> rows;
    for (const std::string& line : lines) {
        std::vector<std::string> numbers = words(line);
        EXPECT_EQ(numbers.size(), 3u) << "not three columns: " << line;
        if (numbers.size() != 3) continue;
        for (const std::string& number : numbers)
            EXPECT_TRUE(allDigits(number)) << "not a number: " << number;
        rows.push_back({numbers[0], numbers[1], numbers[2]});
    }
    return rows;
}

TEST(Door1Codefield, EachColumnHasExactlyOneDigitInEveryLineAndItIsTheCodeDigit) {
    std::vector<std::array<std::string, 3>> rows = codefieldRows(readStory("codedoor1.txt", 10));
    ASSERT_EQ(rows.size(), 10u);
    const std::string code = door1Code;
    for (std::size_t column = 0; column < 3; ++column) {
        std::set<char> inEveryLine;
        for (char digit = '0'; digit <= '9'; ++digit)
            if (std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
                    return row[column].find(digit) != std::string::npos;
                }))
                inEveryLine.insert(digit);
        EXPECT_EQ(inEveryLine, std::set<char>{code[column]}) << "column " << column + 1;
        // The numbers look random: several digits each, not the code digit alone.
        for (const auto& row : rows)
            EXPECT_GE(row[column].size(), 4u) << row[column];
    }
}

TEST(Door2Codefield, DigitsTheSequenceShowsAreCountedByTheChartAndTopThreeAreTheCode) {
    // Run the game's own door 2 sequence on the shipped file and keep each line as it appears.
    StoryDir dir;
    dir.copyGameData();
    FakePlatform platform;
    TForm1 form(platform);
    std::vector<std::string> shown;
    platform.onEvent = [&](const std::string& event) {
        if (event == "sleep 250") shown.push_back(form.Memcode.Lines.back());
    };
    EXPECT_FALSE(form.code2()); // every code box cancelled
    ASSERT_EQ(shown.size(), 21u);
    codefieldRows(shown);

    std::array<int, 10> counts{};
    for (const std::string& line : shown)
        for (char c : line)
            if (std::isdigit(static_cast<unsigned char>(c)) != 0)
                ++counts[static_cast<std::size_t>(c - '0')];
    for (std::size_t digit = 0; digit < 10; ++digit)
        EXPECT_EQ(counts[digit], form.CodefieldBars[digit]) << "digit " << digit;

    std::array<int, 10> byCount{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::stable_sort(byCount.begin(), byCount.end(), [&](int a, int b) {
        return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
    });
    std::string topThree;
    for (std::size_t i = 0; i < 3; ++i)
        topThree += static_cast<char>('0' + byCount[i]);
    EXPECT_EQ(topThree, door2Code);
    // No tie makes the order of the code a guess.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(counts[static_cast<std::size_t>(byCount[i])],
                  counts[static_cast<std::size_t>(byCount[i + 1])]);
}

TEST(CubeNumbers, RightColoursSpellThePasswordThatOpensTheTerminal) {
    StoryDir dir;
    dir.copyGameData();
    FakePlatform platform;
    TForm1 form(platform);
    const std::array<TEdit*, 6> boxes{&form.Formula1, &form.Formula2, &form.Formula3,
                                      &form.Formula4, &form.Formula5, &form.Formula6};
    for (std::size_t k = 0; k < boxes.size(); ++k)
        boxes[k]->Text = pairings[k].rightColour;
    form.getpasswordClick();
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    EXPECT_EQ(platform.count("message "), 0) << "the right colours pass the colour check";
    EXPECT_EQ(platform.count("random "), 0) << "a right box never draws a random character";

    // Typed into the password box, it opens the ending, which reveals the plan.
    form.Password.Visible = true;
    form.Password.Text = form.PWD.Text;
    char enter = '\r';
    form.PasswordKeyPress(enter);
    EXPECT_FALSE(form.Password.Visible);
    EXPECT_EQ(form.Memcode.Lines, readStory("theirplan.txt", 18));
    EXPECT_EQ(form.Label1.Caption, "Thank you for playing kelvarn");
}

} // namespace
} // namespace kelvarn
