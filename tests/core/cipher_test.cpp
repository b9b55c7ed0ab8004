// The cube cipher: the pairing and formula tables, the colour check, the random draws and the
// letters, with every random value scripted so that each case is exact.
#include "core/form/control_table.h"
#include "terminal_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using namespace terminal_fixtures;

// --- The two tables ----------------------------------------------------------------------------

TEST(CubeCipher, PairingTableGivesEachFormulaBoxItsColourAndFormula) {
    // The expected rows are written out here and not derived from the table, so that a wrong entry
    // in the table cannot confirm itself.
    struct Row {
        std::string cubeBox, formulaBox, colour;
        int formula;
    };
    const Row expected[] = {
        {"Cube1", "Formula1", "green", 1},       {"Cube2", "Formula2", "orange", 2},
        {"Cube3", "Formula3", "purple", 3},      {"Cube4", "Formula4", "light_blue", 4},
        {"Cube5", "Formula5", "dark_orange", 5}, {"Cube6", "Formula6", "black", 6},
    };
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(pairings.size(), std::size(expected));
    for (std::size_t k = 0; k < pairings.size(); ++k) {
        SCOPED_TRACE(expected[k].formulaBox);
        EXPECT_EQ(pairings[k].cubeBox, expected[k].cubeBox);
        EXPECT_EQ(pairings[k].formulaBox, expected[k].formulaBox);
        EXPECT_EQ(pairings[k].rightColour, expected[k].colour);
        EXPECT_EQ(pairings[k].formula, expected[k].formula);
    }
}

// The boxes that the table pairs are the ones the player sees side by side: each formula box
// stands next to the right of its cube box on the same row, and the cube boxes name the sides
// in the order of the cube's colours.
TEST(CubeCipher, PairedBoxesStandSideBySideInTheWindow) {
    FakePlatform platform;
    const TForm1 form(platform);
    // Finds a box by its name through the control table. An unknown name throws, and so does
    // std::get if the entry is a control of another type, so either case fails the test instead of
    // giving a wrong box.
    const auto box = [&form](const char* name) -> const TEdit& {
        const ControlEntry* entry = findControl(name);
        if (!entry) throw std::invalid_argument(name);
        return form.*std::get<TEdit TForm1::*>(entry->member);
    };
    // The order must follow the pairings: entry k names the side shown in the cube box of pairing
    // k.
    const char* const sides[] = {"red", "blue", "yellow", "pink", "brown", "white"};
    for (std::size_t k = 0; k < pairings.size(); ++k) {
        SCOPED_TRACE(pairings[k].formulaBox);
        const TEdit& cube = box(pairings[k].cubeBox);
        const TEdit& formula = box(pairings[k].formulaBox);
        EXPECT_EQ(cube.Text, std::string("Combine ") + sides[k] + " with...");
        EXPECT_EQ(formula.Top, cube.Top);
        EXPECT_GT(formula.Left, cube.Left);
        // No other box of the puzzle stands between them.
        for (const Pairing& other : pairings) {
            for (const char* name : {other.cubeBox, other.formulaBox}) {
                const TEdit& between = box(name);
                // The pair itself is skipped by address, and boxes on other rows do not matter.
                // For the rest, lying strictly between the two left edges is an error.
                if (&between == &cube || &between == &formula || between.Top != cube.Top) continue;
                EXPECT_FALSE(between.Left > cube.Left && between.Left < formula.Left) << name;
            }
        }
    }
}

TEST(CubeCipher, ColourCheckAcceptsExactlyTheSixFormulaColours) {
    const std::vector<std::string> expected{"green",      "orange",      "purple",
                                            "light_blue", "dark_orange", "black"};
    // Equal sizes together with the comparison of each entry rule out an extra colour as well as a
    // missing one.
    ASSERT_EQ(formulaColours.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(formulaColours[k], expected[k]);
}

// One row gives the formula's number, the four numbers of a side and the result after wrapping to
// 32 bits.
struct FormulaCase {
    int formula;
    std::int32_t a, b, c, d;
    std::int32_t value;
};

// Worked out by hand; the numbers are chosen so that swapping a, b, c or d changes the result.
const FormulaCase formulaCases[] = {
    // 1: a * b + c + d
    {1, 2, 4, 3, 2, 13},
    {1, 5, 3, 2, 1, 18},
    {1, 0, 0, 0, 0, 0},
    {1, -3, 4, 1, 2, -9},
    {1, 65536, 65536, 5, 0, 5},         // a * b is 2^32 and wraps to 0
    {1, INT32_MAX, 1, INT32_MAX, 4, 2}, // the sum wraps
    // 2: a * c - b - d
    {2, 3, 6, 5, 8, 1},
    {2, 2, 1, 3, 1, 4},
    {2, 1, INT32_MAX, INT32_MIN, -1, 2}, // the difference wraps
    // 3: a * c - b - d
    {3, 4, 9, 6, 8, 7},
    {3, 10, 1, 2, 3, 16},
    // 4: a * d + b + c
    {4, 3, 1, 3, 4, 16},
    {4, 5, 1, 2, 3, 18},
    // 5: b * d
    {5, 7, 3, 5, 3, 9},
    {5, 2, 3, 5, 7, 21},
    {5, 0, 4, 0, 1073741829, 20}, // 4 * 1073741829 = 2^32 + 20
    {5, 0, INT32_MIN, 0, -1, INT32_MIN},
    // 6: b * c + a + d
    {6, 1, 1, 2, 2, 5},
    {6, 1, 2, 3, 4, 11},
    {6, INT32_MAX, 1, 1, -2147483622, 26}, // INT32_MAX + 1 wraps, then lands on 26
};

TEST(CubeCipher, FormulaTableOverItsOwnSide) {
    for (const FormulaCase& c : formulaCases) {
        SCOPED_TRACE("formula " + std::to_string(c.formula) + " over " + std::to_string(c.a) +
                     ", " + std::to_string(c.b) + ", " + std::to_string(c.c) + ", " +
                     std::to_string(c.d));
        // Formulas are numbered from 1 while the table and the sides count from 0, so formula 6
        // uses index 5 in both.
        const auto k = static_cast<std::size_t>(c.formula - 1);
        // Some rows overflow, which is undefined for plain signed arithmetic in C++. The formulas
        // must therefore calculate in a way that has a defined wrap, or these rows lose their
        // meaning.
        EXPECT_EQ(formulas[k](c.a, c.b, c.c, c.d), c.value);

        // Through the window: every other side holds numbers that would give another value.
        FakePlatform platform;
        TForm1 form(platform);
        for (auto& side : form.CubeNumbers)
            side = {100, 200, 300, 400};
        // This replaces the filler on the formula's own side. A formula that read from another
        // side would calculate with 100 to 400 and miss the expected value.
        form.CubeNumbers[k] = {c.a, c.b, c.c, c.d};
        // No row expects 77, so a call that left the value alone would be noticed.
        std::int32_t value = 77;
        form.Formula(c.formula, value);
        EXPECT_EQ(value, c.value);
        // Formulas 1 to 6 reseed the generator once and draw nothing.
        EXPECT_EQ(platform.transcript(), std::vector<std::string>{"randomize"});
    }
}

// --- Formula and Character ---------------------------------------------------------------------

struct NumberCase {
    // The number falls into one of three ranges: 1 to 6 calculates, anything above draws a letter,
    // and zero or less keeps the value passed in.
    int number;
    bool draws;          // Random(26) is drawn
    std::int32_t result; // the letter value after the call (carried value 11, drawn value 19)
};

TEST(CubeCipher, FormulaNumberSelectsFormulaDrawOrKeepsTheValue) {
    const NumberCase cases[] = {
        {1, false, 13},      {6, false, 5},  {7, true, 19},   {8, true, 19},        {99, true, 19},
        {INT_MAX, true, 19}, {0, false, 11}, {-1, false, 11}, {INT_MIN, false, 11},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("formula number " + std::to_string(c.number));
        FakePlatform platform;
        // The value is queued for every case, including those that must not draw. The transcript
        // below tells whether it was used.
        platform.queueRandom(19);
        TForm1 form(platform);
        form.CubeNumbers = magpieCube;
        // The carried value 11 differs from the drawn 19 and from the results 13 and 5, so the
        // outcome shows which path was taken.
        std::int32_t value = 11;
        form.Formula(c.number, value);
        EXPECT_EQ(value, c.result);
        // The reseeding comes in every case, even where the value is then kept.
        std::vector<std::string> expected{"randomize"};
        if (c.draws) expected.push_back("random 26 -> 19");
        EXPECT_EQ(platform.transcript(), expected);
    }
}

TEST(CubeCipher, RandomLetterIsSpaceOrAToYNeverZ) {
    for (int drawn = 0; drawn < 26; ++drawn) {
        FakePlatform platform;
        platform.queueRandom(drawn);
        TForm1 form(platform);
        std::int32_t value = 0;
        // Any number above 6 leads to the draw; 50 stands for them here.
        form.Formula(50, value);
        // Random(26) gives 0 to 25. Zero lies outside the letters and becomes a space, 1 is 'A'
        // and 25 is 'A' + 24 = 'Y'. 'Z' would need 26, which the draw cannot give.
        const char expected = drawn == 0 ? ' ' : static_cast<char>('A' + drawn - 1);
        EXPECT_EQ(form.Character(value), expected) << "drawn " << drawn;
        EXPECT_NE(form.Character(value), 'Z');
    }
}

TEST(CubeCipher, CharacterMapsOneToTwentySixOnAToZAndAllElseOnSpace) {
    FakePlatform platform;
    TForm1 form(platform);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::int32_t v = 1; v <= 26; ++v) {
        // The form's method and the free function are checked side by side so that the two cannot
        // drift apart.
        EXPECT_EQ(form.Character(v), alphabet[static_cast<std::size_t>(v - 1)]) << v;
        EXPECT_EQ(letterFor(v), alphabet[static_cast<std::size_t>(v - 1)]) << v;
    }
    // 0 and 27 are the nearest values outside the range. 64 and 65 show that a character code is
    // not passed through: 65 is the code of 'A' and still gives a space.
    for (std::int32_t v : {0, 27, -1, -26, INT32_MIN, INT32_MAX, 64, 65}) {
        EXPECT_EQ(form.Character(v), ' ') << v;
        EXPECT_EQ(letterFor(v), ' ') << v;
    }
}

// --- The whole cipher, case by case ------------------------------------------------------------

struct Draw {
    // n is the bound passed to the generator and value is its scripted answer. The bound 100
    // belongs to the choice for a wrong box and 26 to the draw of a letter.
    int n;
    int value;
};

// One complete click: the six box texts and the cube go in, and the password, the draws and the
// warning are expected to come out.
struct CipherCase {
    const char* name;
    BoxTexts texts;
    CubeGrid cube;
    std::vector<Draw> draws; // in the order they are drawn
    std::string pwd;
    // Set when at least one box holds a text that is none of the six colours, an empty one
    // included. A known colour in the wrong box leads to a draw but not to a warning.
    bool warning;
};

// GoogleTest finds this function through the type's namespace, so it must stay beside the struct.
// Failures then print the case's name and not its raw bytes.
void PrintTo(const CipherCase& c, std::ostream* os) {
    *os << c.name;
}

// Boxes count from 1, so box must be 1 to 6. Starting from the right colours by default, calls can
// be nested to change more than one box, as in withBox(2, "", withBox(1, "")).
BoxTexts withBox(std::size_t box, std::string text, BoxTexts texts = rightColours) {
    texts[box - 1] = std::move(text);
    return texts;
}

// Sides count from 1 like the boxes. The other five sides keep their numbers, so a single letter
// of MAGPIE changes.
CubeGrid withSide(std::size_t side, std::array<std::int32_t, 4> numbers,
                  CubeGrid cube = magpieCube) {
    cube[side - 1] = numbers;
    return cube;
}

const BoxTexts allGreen{"green", "green", "green", "green", "green", "green"};
const BoxTexts allEmpty{};
// The six right colours in reverse order. With an even number of boxes none ends up in its own
// place, so all are wrong while all are known.
const BoxTexts shuffled{"black", "dark_orange", "light_blue", "purple", "orange", "green"};

// In CapitalGreen the text "Green" does not match, 50 of 100 is above 6 and the letter draw 3
// gives 'C'. In the shuffled case the draws 5, 4, 0, 2, 1, 0 give I, P, P again, A, M, M again,
// since a zero keeps the value of the box before it. The first box has none before it and starts
// from zero, which gives a space.
const CipherCase cipherCases[] = {
    {"AllSixRight", rightColours, magpieCube, {}, "MAGPIE", false},
    {"CapitalGreen", withBox(1, "Green"), magpieCube, {{100, 50}, {26, 3}}, "CAGPIE", true},
    {"BlankBeforeGreen", withBox(1, " green"), magpieCube, {{100, 99}, {26, 0}}, " AGPIE", true},
    {"BlankAfterGreen", withBox(1, "green "), magpieCube, {{100, 7}, {26, 25}}, "YAGPIE", true},
    {"GreenInAllSixOnlyFirstRight",
     allGreen,
     magpieCube,
     {{100, 0}, {100, 3}, {100, 8}, {100, 6}, {100, 0}, {26, 1}},
     "MMGAEE",
     false},
    {"AllEmptySixRandomCharacters",
     allEmpty,
     magpieCube,
     {{100, 10},
      {100, 20},
      {100, 30},
      {100, 40},
      {100, 50},
      {100, 60},
      {26, 0},
      {26, 1},
      {26, 25},
      {26, 13},
      {26, 9},
      {26, 5}},
     " AYMIE",
     true},
    {"ColoursShuffledAllWrongNoWarning",
     shuffled,
     magpieCube,
     {{100, 5}, {100, 4}, {100, 0}, {100, 2}, {100, 1}, {100, 0}},
     "IPPAMM",
     false},
    // A wrong box that draws 1..6 gets that formula over that formula's own side.
    {"WrongBoxDraws1", withBox(3, "green"), magpieCube, {{100, 1}}, "MAMPIE", false},
    {"WrongBoxDraws2", withBox(3, "green"), magpieCube, {{100, 2}}, "MAAPIE", false},
    {"WrongBoxDraws3", withBox(3, "green"), magpieCube, {{100, 3}}, "MAGPIE", false},
    {"WrongBoxDraws4", withBox(3, "green"), magpieCube, {{100, 4}}, "MAPPIE", false},
    {"WrongBoxDraws5", withBox(3, "green"), magpieCube, {{100, 5}}, "MAIPIE", false},
    {"WrongBoxDraws6", withBox(3, "green"), magpieCube, {{100, 6}}, "MAEPIE", false},
    {"FirstBoxDrawsZeroGivesSpace", withBox(1, "orange"), magpieCube, {{100, 0}}, " AGPIE", false},
    {"LaterBoxDrawsZeroRepeatsPrevious",
     withBox(4, "black"),
     magpieCube,
     {{100, 0}},
     "MAGGIE",
     false},
    {"TwoFirstBoxesDrawZero",
     withBox(2, "", withBox(1, "")),
     magpieCube,
     {{100, 0}, {100, 0}},
     "  GPIE",
     true},
    {"DrawAboveSixGivesSpaceOnZero",
     withBox(6, "purple"),
     magpieCube,
     {{100, 7}, {26, 0}},
     "MAGPI ",
     false},
    {"DrawAboveSixGivesYAtMost",
     withBox(6, "purple"),
     magpieCube,
     {{100, 99}, {26, 25}},
     "MAGPIY",
     false},
    {"FormulaGivesZero", rightColours, withSide(1, {0, 0, 0, 0}), {}, " AGPIE", false},
    {"FormulaGives27", rightColours, withSide(1, {5, 5, 1, 1}), {}, " AGPIE", false},
    {"FormulaGivesNegative", rightColours, withSide(2, {1, 5, 1, 1}), {}, "M GPIE", false},
    {"ProductPastTwoToTheThirtyFirstWraps",
     rightColours,
     withSide(1, {65536, 65536, 5, 0}),
     {},
     "EAGPIE",
     false},
    {"DifferenceWrapsIntoLetters",
     rightColours,
     withSide(2, {1, INT32_MAX, INT32_MIN, -1}),
     {},
     "MBGPIE",
     false},
    {"ProductWrapsIntoLetters",
     rightColours,
     withSide(5, {0, 4, 0, 1073741829}),
     {},
     "MAGPTE",
     false},
    {"SumWrapsIntoLetters",
     rightColours,
     withSide(6, {INT32_MAX, 1, 1, -2147483622}),
     {},
     "MAGPIZ",
     false},
    {"WrappedProductOutsideLettersGivesSpace",
     rightColours,
     withSide(5, {0, 65537, 0, 65535}),
     {},
     "MAGP E",
     false},
};

class CipherCases : public ::testing::TestWithParam<CipherCase> {};

// Writes the scripted draws in the form the fake platform records them, so the bound is compared
// along with the value.
std::vector<std::string> drawLines(const std::vector<Draw>& draws) {
    std::vector<std::string> lines;
    for (const Draw& d : draws)
        lines.push_back("random " + std::to_string(d.n) + " -> " + std::to_string(d.value));
    return lines;
}

// The blank after "random" matters: it keeps the "randomize" entries out of the result.
std::vector<std::string> randomLines(const std::vector<std::string>& transcript) {
    std::vector<std::string> lines;
    for (const auto& e : transcript)
        if (e.rfind("random ", 0) == 0) lines.push_back(e);
    return lines;
}

TEST_P(CipherCases, ComputePasswordGivesTheSixCharacters) {
    const CipherCase& c = GetParam();
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(c.cube));
    FakePlatform platform;
    // Only the values are queued. The bounds that the form asks for are checked afterwards through
    // the transcript.
    for (const Draw& d : c.draws)
        platform.queueRandom(d.value);
    TForm1 form(platform);
    setFormulaBoxes(form, c.texts);
    // An old text in the box shows that the password replaces it and is not added to it.
    form.PWD.Text = "before";

    EXPECT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, c.pwd);
    // Counting all messages and then the colour warning proves that the one message shown is that
    // warning. Six wrong texts still produce just one.
    EXPECT_EQ(platform.count("message "), c.warning ? 1 : 0);
    EXPECT_EQ(platform.count(colourWarning), c.warning ? 1 : 0);
    EXPECT_EQ(randomLines(platform.transcript()), drawLines(c.draws));
    // The numbers read from the file stay in the form unchanged; calculating the letters does not
    // alter them.
    EXPECT_EQ(form.CubeNumbers, c.cube);
}

INSTANTIATE_TEST_SUITE_P(CubeCipher, CipherCases, ::testing::ValuesIn(cipherCases),
                         caseName<CipherCase>);

// --- The order of things in one click ----------------------------------------------------------

TEST(CubeCipher, AllBoxDrawsComeBeforeAnyFormulaWhichEachReseed) {
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(magpieCube));
    FakePlatform platform;
    // Boxes 1, 3 and 5 are wrong; box 1 draws 50 and box 5 draws 7, so both then draw a letter.
    for (int v : {50, 0, 7, 4, 20})
        platform.queueRandom(v);
    // The queue is used in the order of the calls, so 50, 0 and 7 go to the three wrong boxes and
    // 4 and 20 to the two letters drawn later. Mixing box draws and letters would hand out the
    // values differently.
    TForm1 form(platform);
    setFormulaBoxes(form, {"Green", "orange", "", "light_blue", "x", "black"});

    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);

    // The click seeds once at its start and once more for each of the six formulas, making seven
    // in all. The warning comes before the first draw, and once although three boxes are wrong.
    const std::vector<std::string> expected{
        "randomize",       colourWarning,     "random 100 -> 50", "random 100 -> 0",
        "random 100 -> 7", "randomize",       "random 26 -> 4", // box 1
        "randomize",                                            // box 2
        "randomize",                                            // box 3 keeps box 2's letter
        "randomize",                                            // box 4
        "randomize",       "random 26 -> 20",                   // box 5
        "randomize",                                            // box 6
    };
    EXPECT_EQ(platform.transcript(), expected);
    // The letters are D from draw 4, A, A again because box 3 drew zero, P, T from draw 20 and E.
    EXPECT_EQ(form.PWD.Text, "DAAPTE");
}

TEST(CubeCipher, ClickingAgainWithTheFileUnchangedGivesTheSameCharacters) {
    StoryDir dir;
    dir.write("Cubenumbers.txt", cubeFile(magpieCube));
    FakePlatform platform;
    TForm1 form(platform);
    setFormulaBoxes(form, rightColours);
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    // The second click starts from the same state of the boxes and the cube. It must not carry
    // over a letter or extend the password.
    ASSERT_EQ(run(platform, [&] { form.getpasswordClick(); }), std::nullopt);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    // With all colours right nothing is drawn in either click, so the result depends on the cube's
    // numbers alone. This is also why no random value is queued here.
    EXPECT_EQ(platform.count("random "), 0);
    EXPECT_EQ(platform.count("message "), 0);
}

} // namespace
} // namespace kelvarn
