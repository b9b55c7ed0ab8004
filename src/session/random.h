// The game's random numbers: a generator that Randomize reseeds from the clock.
#pragma once

#include <cstdint>
#include <random>

namespace kelvarn {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed = std::mt19937::default_seed) : generator_(seed) {}

    // Reseeds from the clock's nanoseconds, so that two reseeds within one click differ.
    void randomize();
    // Uniform on 0 .. n-1; 0 when n is not positive.
    int next(int n);
    // The seed of the last randomize.
    std::uint32_t seed() const { return seed_; }

private:
    std::uint32_t seed_ = 0;
    std::mt19937 generator_;
};

} // namespace kelvarn
