// The cube cipher's rules: the colour check, the pairing and formula tables, the draws and the
// letters. Nothing here knows the window; getpasswordClick runs them in their order over the
// texts of the formula boxes, the 24 cube numbers and the platform's random source.
#pragma once

#include "core/form/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

namespace kelvarn {

using CubeGrid = std::array<std::array<std::int32_t, 4>, 6>; // [side - 1][number - 1]
using BoxTexts = std::array<std::string, 6>;

// Signed 32-bit arithmetic with wrap-around, done in unsigned arithmetic.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The colours of the formulas: the only texts that the colour check accepts.
inline constexpr auto formulaColours =
    std::to_array<const char*>({"green", "orange", "purple", "light_blue", "dark_orange", "black"});

// Which colour belongs beside each cube box; the right colour in box k selects formula k.
struct Pairing {
    const char* cubeBox;
    const char* formulaBox;
    const char* rightColour;
    int formula;
};
inline constexpr auto pairings = std::to_array<Pairing>({
    {"Cube1", "Formula1", "green", 1},
    {"Cube2", "Formula2", "orange", 2},
    {"Cube3", "Formula3", "purple", 3},
    {"Cube4", "Formula4", "light_blue", 4},
    {"Cube5", "Formula5", "dark_orange", 5},
    {"Cube6", "Formula6", "black", 6},
});

// Formula k over the four numbers a, b, c, d of side k.
using FormulaFn = std::int32_t (*)(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
inline constexpr auto formulas = std::to_array<FormulaFn>({
    [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return wrapAdd(wrapAdd(wrapMul(a, b), c), d);
    },
    [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return wrapSub(wrapSub(wrapMul(a, c), b), d);
    },
    [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return wrapSub(wrapSub(wrapMul(a, c), b), d);
    },
    [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return wrapAdd(wrapAdd(wrapMul(a, d), b), c);
    },
    [](std::int32_t, std::int32_t b, std::int32_t, std::int32_t d) { return wrapMul(b, d); },
    [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        return wrapAdd(wrapAdd(wrapMul(b, c), a), d);
    },
});
// One formula for each side of the cube, one pairing for each formula box.
static_assert(formulas.size() == std::tuple_size_v<CubeGrid> && pairings.size() == formulas.size());

// Whether any box holds a text that is none of the formula colours.
bool colourCheckFails(const BoxTexts& texts);

// Box k's formula number: k when it holds its right colour, otherwise Random(100), drawn in box
// order.
std::array<int, 6> formulaNumbers(const BoxTexts& texts, RandomSource& random);

// Runs one formula number on the carried letter value: reseeds the source, then 1..6 evaluate
// that formula over its own side, above 6 draw Random(26), 0 and below keep the value.
void evaluateFormula(int number, std::int32_t& value, const CubeGrid& cube, RandomSource& random);

// 1..26 give 'A'..'Z'; every other value a space.
char letterFor(std::int32_t value);

} // namespace kelvarn
