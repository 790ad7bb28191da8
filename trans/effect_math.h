#pragma once
// The arithmetic every effect's geometry is written in: Round goes to the nearest
// integer with halves to the even neighbour, Ceil to the smallest integer not
// below, Div truncates toward zero. Results are kept within the 32-bit range so
// that absurd inputs (a huge step count, a huge picture) give absurd rectangles,
// which are clipped away, rather than undefined conversions.

#include <cmath>
#include <cstdint>
#include <limits>

namespace glimmora {

namespace detail {
constexpr int32_t toInt32(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
}  // namespace detail

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline int32_t Round(double v) {
    const double lower = std::floor(v);
    const double fraction = v - lower;
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
    return detail::toInt32(result);
}

inline int32_t Ceil(double v) {
    return detail::toInt32(std::ceil(v));
}

// Integer division truncating toward zero (C++ division already does; named for the tables).
constexpr int32_t Div(int32_t a, int32_t b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace glimmora
