#pragma once
// Integer division in the roundings the player's geometry is written with.
// Each is exact: real-valued formulas such as Ceil(2·H·i/N) computed in floating
// point can land a hair beside an exact integer and move an edge by a pixel.

#include <cstdint>
#include <limits>

namespace glimmora {

// a * b / c with a 64-bit product, rounded to the nearest integer with halves
// away from zero; -1 when c is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Ceil(a / b) for b > 0, kept within the 32-bit range.
constexpr int32_t ceilDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && a > 0) ++q;
    if (q > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (q < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(q);
}

// Floor(a / b) for b > 0.
constexpr int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Round(numerator / denominator) with halves to the even neighbour; both positive.
constexpr int64_t roundHalfEvenDiv(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    const int64_t twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator) return quotient + 1;
    if (twiceRemainder == denominator) return quotient + (quotient & 1);
    return quotient;
}

}  // namespace glimmora
