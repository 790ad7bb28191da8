/*
 * Divides with truncation, then moves the quotient one step away from zero when twice the
 * remainder reaches the divisor: MulDiv(-7, 1, 2) goes from -3 to -4.
 */
#include "core/integer_math.h"

namespace glimmora {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Halves and more go away from zero.
    if (2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -int64_t(c) : int64_t(c)))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return int32_t(quotient);
}

}  // namespace glimmora
