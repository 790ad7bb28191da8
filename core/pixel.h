#pragma once
// One pixel of a Bitmap32: alpha in the top byte, then red, green, blue (blue in
// the lowest byte). Alpha is straight (not premultiplied); 255 is opaque.

#include <cstdint>

namespace glimmora {

using Pixel = uint32_t;

constexpr Pixel argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t alphaOf(Pixel p) {
    return p >> 24;
}
constexpr uint32_t redOf(Pixel p) {
    return (p >> 16) & 0xFF;
}
constexpr uint32_t greenOf(Pixel p) {
    return (p >> 8) & 0xFF;
}
constexpr uint32_t blueOf(Pixel p) {
    return p & 0xFF;
}

constexpr Pixel kOpaqueBlack = 0xFF000000u;

}  // namespace glimmora
