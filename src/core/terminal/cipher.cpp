/*
 * Turns the six box texts into formula numbers, then each number into a value carried from box to
 * box, and that value into one password character.
 */
#include "core/terminal/cipher.h"

#include <algorithm>

namespace kelvarn {

bool colourCheckFails(const BoxTexts& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
        return std::none_of(formulaColours.begin(), formulaColours.end(),
                            [&](const char* colour) { return text == colour; });
    });
}

std::array<int, 6> formulaNumbers(const BoxTexts& texts, RandomSource& random) {
    std::array<int, 6> numbers{};
    for (std::size_t k = 0; k < pairings.size(); ++k)
        numbers[k] = texts[k] == pairings[k].rightColour ? pairings[k].formula : random.Random(100);
    return numbers;
}

void evaluateFormula(int number, std::int32_t& value, const CubeGrid& cube, RandomSource& random) {
    random.Randomize();
    // A wrong colour that draws 1 to 6 still evaluates a formula, over that formula's side and not
    // its own box's.
    if (number >= 1 && number <= 6) {
        const auto& side = cube[static_cast<std::size_t>(number - 1)];
        // Formula 2 over 3, 4, 5, 6 gives 3 * 5 - 4 - 6 = 5, the letter 'E'.
        value = formulas[static_cast<std::size_t>(number - 1)](side[0], side[1], side[2], side[3]);
    } else if (number > 6) {
        value = random.Random(26);
    }
}

char letterFor(std::int32_t value) {
    return value >= 1 && value <= 26 ? static_cast<char>('A' + value - 1) : ' ';
}

} // namespace kelvarn
