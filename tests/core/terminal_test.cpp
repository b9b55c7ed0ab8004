// "Compute Password" with its cube file: reading the numbers, the failures that stop the click,
// the warning of the colour check and the rebuilt result.
#include "terminal_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using namespace terminal_fixtures;

// The numbers 1 .. n, one a line.
std::vector<std::string> countingLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(std::to_string(i));
    return lines;
}

// Every cell gets the same value, so a test can tell cells that were written from cells left
// alone. This works only if v is a number the test's cube file does not hold.
CubeGrid filledWith(std::int32_t v) {
    CubeGrid cube;
    for (auto& side : cube)
        side = {v, v, v, v};
    return cube;
}

TEST(ComputePassword, CubedReadsSideBySideFourLinesEach) {
    StoryDir dir;
    std::vector<std::string> lines;
    for (int i = 1; i <= 24; ++i)
        lines.push_back(std::to_string(1000 + i));
    dir.write("Cubenumbers.txt", fileOf(lines));
    FakePlatform platform;
    TForm1 form(platform);
    ASSERT_EQ(run(platform, [&] { form.Cubed(); }), std::nullopt);
    // Lines 4(s - 1) + 1 .. 4s hold numbers 1 .. 4 of side s.
    for (std::size_t s = 1; s <= 6; ++s)
        for (std::size_t n = 1; n <= 4; ++n)
            EXPECT_EQ(form.CubeNumbers[s - 1][n - 1],
                      static_cast<std::int32_t>(1000 + 4 * (s - 1) + n))
                << "side " << s << " number " << n;
}

TEST(ComputePassword, CubedAcceptsEveryIntegerForm) {
    StoryDir dir;
    std::vector<std::string> lines{" 12", "-7", "+3", "$1A", "0x1a", "2147483647", "-2147483648"};
    // Cubed reads 24 lines, and a shorter file would end in a conversion error, so zeros fill the
    // rest.
    while (lines.size() < 24)
        lines.push_back("0");
    dir.write("Cubenumbers.txt", fileOf(lines));
    FakePlatform platform;
    TForm1 form(platform);
    ASSERT_EQ(run(platform, [&] { form.Cubed(); }), std::nullopt);
    // $1A is 1 * 16 + 10 = 26. It is the fourth line and ends side 1, so 0x1a, with the same
    // value, opens side 2.
    EXPECT_EQ(form.CubeNumbers[0], (std::array<std::int32_t, 4>{12, -7, 3, 26}));
    EXPECT_EQ(form.CubeNumbers[1], (std::array<std::int32_t, 4>{26, INT32_MAX, INT32_MIN, 0}));
}

struct BadLineCase {
    // Becomes the test's name through caseName, so it must be unique and made of letters and
    // digits.
    const char* name;
    int badLine;           // 1 .. 24
    std::string fileText;  // the whole file
    // Ends in a full stop, which the message of ConvertError itself does not have.
    std::string errorText; // what the error display shows
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadLineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << c.name;
}

// The line counts from 1 and must lie in 1 .. 24. Every other line k still holds the number k,
// which the check of the cells relies on.
std::string withLine(int line, const std::string& text) {
    std::vector<std::string> lines = countingLines(24);
    lines[static_cast<std::size_t>(line - 1)] = text;
    return fileOf(lines);
}

const BadLineCase badLineCases[] = {
    {"FileOf23Lines", 24, fileOf(countingLines(23)), "'' is not a valid integer value."},
    {"EmptyLine", 5, withLine(5, ""), "'' is not a valid integer value."},
    {"BlankAfterNumber", 10, withLine(10, "12 "), "'12 ' is not a valid integer value."},
    {"DecimalPoint", 1, withLine(1, "1.5"), "'1.5' is not a valid integer value."},
    {"Word", 17, withLine(17, "seven"), "'seven' is not a valid integer value."},
    {"PastTheLargest", 24, withLine(24, "2147483648"),
     "'2147483648' is not a valid integer value."},
};

class BadCubeLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadCubeLine, StopsTheClickKeepingTheCellsReadBeforeIt) {
    const BadLineCase& c = GetParam();
    StoryDir dir;
    dir.write("Cubenumbers.txt", c.fileText);
    FakePlatform platform;
    TForm1 form(platform);
    // 999 is in none of the files, so it marks the cells that the failed read never reached.
    form.CubeNumbers = filledWith(999);
    form.PWD.Text = "OLDPWD";
    setFormulaBoxes(form, {}); // every box would fail the colour check

    EXPECT_EQ(run(platform, [&] { form.getpasswordClick(); }), c.errorText);
    EXPECT_EQ(form.PWD.Text, "OLDPWD");
    // Only the reseed came before the error: no warning, no draw.
    EXPECT_EQ(platform.transcript(),
              (std::vector<std::string>{"randomize", "error " + c.errorText}));
    // Cell 10 is side index 2, number index 1. With the bad line at 10, cells 1 to 9 hold their
    // own line number and cells 10 to 24 still hold 999.
    for (int cell = 1; cell <= 24; ++cell) {
        const auto s = static_cast<std::size_t>((cell - 1) / 4);
        const auto n = static_cast<std::size_t>((cell - 1) % 4);
        EXPECT_EQ(form.CubeNumbers[s][n], cell < c.badLine ? cell : 999) << "line " << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(ComputePassword, BadCubeLine, ::testing::ValuesIn(badLineCases),
                         caseName<BadLineCase>);

// The 25th line would raise a conversion error if it were read, so a click without an error shows
// that reading stops at 24.
TEST(ComputePassword, LinesAfterTheTwentyFourthAreIgnored) {
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(magpieCube) + "not a number\n99\n");
    FakePlatform platform;
    TForm1 form(platform);
    setFormulaBoxes(form, rightColours);
    EXPECT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    EXPECT_EQ(form.CubeNumbers, magpieCube);
}

TEST(ComputePassword, ChangedFileTakesEffectAtTheNextClick) {
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(magpieCube));
    FakePlatform platform;
    TForm1 form(platform);
    setFormulaBoxes(form, rightColours);
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");

    CubeGrid changed = magpieCube;
    changed[0] = {5, 3, 2, 1}; // 5 * 3 + 2 + 1 = 18, R
    changed[5] = {0, 4, 5, 6}; // 4 * 5 + 0 + 6 = 26, Z
    dir.write("Cubenumbers.txt", cubeFile(changed));
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "RAGPIZ");
    EXPECT_EQ(form.CubeNumbers, changed);
}

TEST(ComputePassword, MissingCubeFileStopsTheClickBeforeTheWarning) {
    StoryDir dir;
    FakePlatform platform;
    TForm1 form(platform);
    form.CubeNumbers = magpieCube;
    form.PWD.Text = "OLDPWD";
    // None of these texts is a right colour, so a colour check that ran before the file was opened
    // would put a warning in the transcript.
    setFormulaBoxes(form, {"Green", "", "", "", "", ""});

    EXPECT_EQ(run(platform, [&] { form.getpasswordClick(); }), "File not found.");
    EXPECT_EQ(platform.transcript(),
              (std::vector<std::string>{"randomize", "error File not found."}));
    EXPECT_EQ(form.PWD.Text, "OLDPWD");
    EXPECT_EQ(form.CubeNumbers, magpieCube);
}

TEST(ComputePassword, WarningOncePerClickWhileTheOldResultStillShows) {
    for (std::size_t failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(std::to_string(failing) + " boxes fail");
        StoryDir dir;
        dir.write("Cubenumbers.txt", cubeFile(magpieCube));
        FakePlatform platform;
        TForm1 form(platform);
        BoxTexts texts = rightColours;
        // Wrong for boxes 1 to 5 as a colour, and different from box 6's "black" in its capital
        // letter.
        for (std::size_t k = 0; k < failing; ++k)
            texts[k] = "Black";
        setFormulaBoxes(form, texts);
        form.PWD.Text = "OLDPWD";

        std::vector<std::string> pwdAtWarning;
        std::vector<CubeGrid> cubeAtWarning;
        // The hook runs while the click is still in progress, so it catches the form as it stands
        // when the warning appears.
        platform.onEvent = [&](const std::string& event) {
            if (event == colourWarning) {
                pwdAtWarning.push_back(form.PWD.Text);
                cubeAtWarning.push_back(form.CubeNumbers);
            }
        };
        ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
        ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);

        EXPECT_EQ(platform.count("message "), 2); // one for each click
        ASSERT_EQ(pwdAtWarning.size(), 2u);
        EXPECT_EQ(pwdAtWarning[0], "OLDPWD"); // the numbers are read, PWD not yet cleared
        EXPECT_EQ(cubeAtWarning[0], magpieCube);
        // Only the length can be checked, because a failing box contributes a random character.
        EXPECT_EQ(pwdAtWarning[1].size(), 6u); // the first click's result
        EXPECT_EQ(form.PWD.Text.size(), 6u);
        // The boxes from index failing onwards are right and keep their letters: with 2 failing,
        // the rest must be "GPIE". With 6 failing both sides are empty.
        EXPECT_EQ(form.PWD.Text.substr(failing), std::string("MAGPIE").substr(failing));
    }
}

TEST(ComputePassword, SecondClickReplacesTheResultCharacterByCharacter) {
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(magpieCube));
    FakePlatform platform;
    TForm1 form(platform);
    setFormulaBoxes(form, rightColours);
    form.PWD.Text = "XYZ";

    // Each formula reseeds first, so the reseeds show PWD as it grows.
    std::vector<std::string> pwdAtReseed;
    platform.onEvent = [&](const std::string& event) {
        if (event == "randomize") pwdAtReseed.push_back(form.PWD.Text);
    };
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    // Seven reseeds: one at the start of the click, before PWD is cleared, and one for each of the
    // six formulas. The final E is added after the last reseed, so the full word is not in the
    // list.
    EXPECT_EQ(pwdAtReseed,
              (std::vector<std::string>{"XYZ", "", "M", "MA", "MAG", "MAGP", "MAGPI"}));
    EXPECT_EQ(form.PWD.Text, "MAGPIE");

    // Without the clearing, this click would append to the first result and give twelve
    // characters.
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
}

} // namespace
} // namespace kelvarn
