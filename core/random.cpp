#include "core/random.h"

#include <chrono>

namespace glimmora {

// splitmix64: tiny, fast, and every seed (0 included) gives a good sequence.
uint64_t Random::next64() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t Random::next(int32_t n) {
    if (n <= 0) return 0;
    // Multiply-shift maps 32 random bits onto 0 .. n-1 without a division.
    return int32_t((uint64_t(uint32_t(next64() >> 32)) * uint64_t(n)) >> 32);
}

uint64_t clockSeed() {
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace glimmora
