#pragma once
// The player's one source of chance: Random(n) is a uniform integer in 0 .. n-1.
// Seeded from the clock in a real run and from a fixed seed in tests and in the
// headless renderer, so a seeded show repeats exactly.

#include <cstdint>

namespace glimmora {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) { state_ = seed; }
    // Uniform in 0 .. n-1; 0 when n <= 0.
    int32_t next(int32_t n);
    uint64_t next64();

  private:
    uint64_t state_ = 0;
};

// A seed taken from the clock, for real runs.
uint64_t clockSeed();

}  // namespace glimmora
