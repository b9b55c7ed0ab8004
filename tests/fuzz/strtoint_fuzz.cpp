// Fuzzes StrToInt against the number rules read once more, with the standard library's
// from_chars doing the digits.
#include "core/form/errors.h"
#include "core/story/reader.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// True for an empty text as well, so the caller has to test for that itself.
bool allDigits(std::string_view s, bool hex) {
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && letter)) return false;
    }
    return true;
}

// Gives the value the rules assign to the text, or nothing where StrToInt has to throw. The order
// is spaces, sign, hex prefix, digits: "-$10" is -16, while "$-10" is refused.
std::optional<std::int32_t> reference(std::string_view s) {
    // Only leading spaces are skipped; a trailing one fails as a non-digit.
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    s.remove_prefix(first);
    const bool minus = s.front() == '-';
    if (s.front() == '-' || s.front() == '+') s.remove_prefix(1);

    bool hex = false;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        hex = true;
        s.remove_prefix(2);
    } else if (s.starts_with("$") || s.starts_with("x") || s.starts_with("X")) {
        hex = true;
        s.remove_prefix(1);
    }
    if (s.empty() || !allDigits(s, hex)) return std::nullopt;

    if (hex) {
        // Leading zeros count here, so "$000000001" is refused, though a decimal may have any
        // number of them. Eight digits always fit the 32-bit pattern.
        if (s.size() > 8) return std::nullopt;
        std::uint32_t pattern = 0;
        std::from_chars(s.data(), s.data() + s.size(), pattern, 16);
        // Negates in two's complement, where unsigned wrapping is defined: "-$1" becomes FFFFFFFF,
        // read as -1, just as "$FFFFFFFF" is.
        if (minus) pattern = ~pattern + 1u;
        return static_cast<std::int32_t>(pattern);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, 10);
    if (error == std::errc::result_out_of_range) return std::nullopt;
    // Only digits get this far, so an early stop would be a fault of this reference, not of
    // StrToInt.
    if (end != s.data() + s.size()) std::abort();
    if (magnitude > (minus ? 2147483648u : 2147483647u)) return std::nullopt;
    // Negated in 64 bits because 2147483648, allowed after a minus, does not fit in 32.
    const std::int64_t value =
        minus ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::optional<std::int32_t> expected = reference(text);
    std::optional<std::int32_t> actual;
    try {
        actual = kelvarn::StrToInt(text);
    } catch (const kelvarn::ConvertError& e) {
        // The message must quote the whole input, leading spaces included.
        if (e.message() != "'" + text + "' is not a valid integer value") {
            std::fprintf(stderr, "wrong conversion error message\n");
            std::abort();
        }
    }
    // Two empty results are equal, so a refusal matches only a refusal.
    if (actual != expected) {
        std::fprintf(stderr, "StrToInt gives %s, the number rules %s\n",
                     actual ? std::to_string(*actual).c_str() : "an error",
                     expected ? std::to_string(*expected).c_str() : "an error");
        std::abort();
    }
    return 0;
}
