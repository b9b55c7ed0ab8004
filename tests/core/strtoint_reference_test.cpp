// StrToInt against a second reading of the number rules, over 100,000 generated texts.
#include "core/form/errors.h"
#include "core/story/reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

namespace kelvarn {
namespace {

// The number rules, written out once more and plainly: leading spaces; an optional sign; then a
// hexadecimal number of one to eight digits after "$", "x", "X", "0x" or "0X", taken as a 32-bit
// pattern and negated in 32 bits after a minus, or decimal digits whose value lies in the signed
// 32-bit range. Nothing may follow the digits.
std::optional<std::int32_t> referenceStrToInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool minus = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        minus = text[at] == '-';
        ++at;
    }
    const std::string_view body = text.substr(at);

    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (body.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = body.substr(prefix.size());
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        std::uint64_t pattern = 0;
        for (char c : digits) {
            const std::string_view hex = "0123456789abcdef";
            const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c + ('a' - 'A')) : c;
            const std::size_t digit = hex.find(lower);
            if (digit == std::string_view::npos) return std::nullopt;
            pattern = pattern * 16 + digit;
        }
        // Negation of a 32-bit pattern: the two's complement, modulo 2^32.
        const std::uint64_t bits = minus ? (0x100000000ull - pattern) % 0x100000000ull : pattern;
        return static_cast<std::int32_t>(bits >= 0x80000000ull
                                             ? static_cast<std::int64_t>(bits) - 0x100000000ll
                                             : static_cast<std::int64_t>(bits));
    }

    if (body.empty()) return std::nullopt;
    for (char c : body)
        if (c < '0' || c > '9') return std::nullopt;
    std::string_view significant = body.substr(std::min(body.find_first_not_of('0'), body.size()));
    if (significant.size() > 10) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : significant)
        magnitude = magnitude * 10 + (c - '0');
    const std::int64_t value = minus ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> gameStrToInt(const std::string& text, std::string& error) {
    try {
        return StrToInt(text);
    } catch (const ConvertError& e) {
        error = e.message();
        return std::nullopt;
    }
}

// Texts of the kinds that a hand-edited Cubenumbers.txt can hold, and near misses of each.
class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : random_(seed) {}

    std::string next() {
        std::string text = blanks() + sign() + body();
        if (chance(20)) text += stray();
        if (chance(8) && !text.empty()) text.insert(pick(text.size() + 1), stray());
        return text;
    }

private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }
    template <std::size_t N> std::string_view oneOf(const std::array<std::string_view, N>& list) {
        return list[pick(N)];
    }

    std::string blanks() {
        std::string out;
        const std::size_t n = chance(60) ? 0 : pick(4);
        for (std::size_t i = 0; i < n; ++i)
            out += chance(85) ? ' ' : '\t';
        return out;
    }
    std::string sign() {
        static constexpr std::array<std::string_view, 8> signs{"", "", "", "", "+", "-", "-", "+-"};
        return std::string(oneOf(signs));
    }
    std::string digits(std::string_view alphabet, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += alphabet[pick(alphabet.size())];
        return out;
    }
    std::string leadingZeros() { return chance(15) ? std::string(1 + pick(12), '0') : ""; }
    std::string body() {
        static constexpr std::array<std::string_view, 13> edges{
            "2147483647", "2147483648", "2147483646", "2147483649", "4294967295",
            "4294967296", "0",          "1",          "9999999999", "10000000000",
            "7FFFFFFF",   "80000000",   "FFFFFFFF"};
        static constexpr std::array<std::string_view, 6> prefixes{"$", "x", "X", "0x", "0X", "0"};
        switch (pick(6)) {
        case 0: // short decimals
            return leadingZeros() + digits("0123456789", pick(6));
        case 1: // long decimals, around the width of the 32-bit range
            return leadingZeros() + digits("0123456789", 8 + pick(5));
        case 2: // the edges of the range and of the hexadecimal patterns, and a step past them
            return leadingZeros() + std::string(oneOf(edges));
        case 3: // hexadecimal of 7 to 9 digits
            return std::string(oneOf(prefixes)) + digits("0123456789abcdefABCDEF", 7 + pick(3));
        case 4: // hexadecimal of any length, near misses among the digits
            return std::string(oneOf(prefixes)) + digits("0123456789abcdefABCDEFgG", pick(11));
        default: // hexadecimal edges with their prefixes
            return std::string(oneOf(prefixes)) + leadingZeros() + std::string(oneOf(edges));
        }
    }
    std::string stray() {
        static constexpr std::array<std::string_view, 13> strays{" ",
                                                                 "\t",
                                                                 ".",
                                                                 "e",
                                                                 "g",
                                                                 "+",
                                                                 "-",
                                                                 "$",
                                                                 "x",
                                                                 "0",
                                                                 "\r",
                                                                 "\xff",
                                                                 std::string_view("\0", 1)};
        return std::string(oneOf(strays));
    }

    std::mt19937 random_;
};

std::string shown(const std::string& text) {
    std::ostringstream out;
    out << '"';
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 127) {
            out << c;
        } else {
            out << "\\x" << std::hex << static_cast<int>(code) << std::dec;
        }
    }
    out << '"';
    return out.str();
}

TEST(StrToIntReference, HundredThousandGeneratedTextsConvertAsTheRulesSay) {
    TextGenerator generator(19450508);
    int differences = 0;
    int accepted = 0;
    int acceptedHex8 = 0;
    int rejected = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string text = generator.next();
        const std::optional<std::int32_t> expected = referenceStrToInt(text);
        std::string error;
        const std::optional<std::int32_t> actual = gameStrToInt(text, error);
        if (expected) {
            ++accepted;
            if (text.find_first_of("xX$") != std::string::npos &&
                text.size() - text.find_first_of("xX$") == 9)
                ++acceptedHex8;
        } else {
            ++rejected;
        }
        const bool same = expected == actual &&
                          (actual || error == "'" + text + "' is not a valid integer value");
        if (!same) {
            if (++differences <= 10)
                ADD_FAILURE() << shown(text) << ": expected "
                              << (expected ? std::to_string(*expected) : "an error") << ", got "
                              << (actual ? std::to_string(*actual) : "error " + shown(error));
        }
    }
    EXPECT_EQ(differences, 0);
    // The texts must reach both outcomes in earnest, the full-width hexadecimal forms included.
    EXPECT_GT(accepted, 20000);
    EXPECT_GT(rejected, 20000);
    EXPECT_GT(acceptedHex8, 1000);
}

struct ReferenceCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// The reference itself, on the cases the rules name: a wrong reference would let the game's
// conversion go wrong in the same way unnoticed.
TEST(StrToIntReference, ReferenceHoldsTheNamedCases) {
    const ReferenceCase cases[] = {
        {" 12", 12},
        {"-7", -7},
        {"+3", 3},
        {"$1A", 26},
        {"0x1a", 26},
        {"X1a", 26},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", INT32_MIN},
        {"$100000000", std::nullopt},
        {"0000000002147483647", INT32_MAX},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\t1", std::nullopt},
        {"0x", std::nullopt},
    };
    for (const ReferenceCase& c : cases)
        EXPECT_EQ(referenceStrToInt(c.text), c.value) << shown(c.text);
}

} // namespace
} // namespace kelvarn
