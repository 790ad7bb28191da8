#pragma once
// Ceil of a fraction of integers, worked out exactly. The geometry of the shape,
// sweep and fade effects is written with real divisions such as Ceil(2·H·i/N);
// floating-point arithmetic can land a hair above an exact integer and step one
// pixel too far, integer arithmetic cannot.

#include <cstdint>
#include <limits>

namespace glimmora {

// Ceil(a / b) for b > 0, kept within the 32-bit range.
constexpr int32_t CeilDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && a > 0) ++q;
    if (q > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (q < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(q);
}

}  // namespace glimmora
