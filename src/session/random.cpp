/*
 * Seeds a generator with the low 32 bits of the steady clock's nanosecond count and draws bounded
 * integers from it; a bound of zero or less uses up no draw.
 */
#include "session/random.h"

#include <chrono>

namespace kelvarn {

void SeededRandom::randomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    seed_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns) & 0xffffffffu);
    generator_.seed(seed_);
}

int SeededRandom::next(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
}

} // namespace kelvarn
