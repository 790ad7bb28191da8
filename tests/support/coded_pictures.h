#pragma once
// Pictures whose every pixel names where it came from: the picture (old or
// new) in the top byte, y and x below. One comparison of a screen against an
// expected screen then says, for every pixel, which picture and which place it
// was taken from. Also the nearest-pixel stretch rule pixel by pixel, the
// reference the copy and stretch loops are checked against.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/bitmap32.h"
#include "core/rect.h"

namespace glimmora::test {

inline constexpr Pixel kNewTag = 0x01000000;
inline constexpr Pixel kOldTag = 0x02000000;

inline Pixel codedPixel(Pixel tag, int x, int y) {
    return tag | Pixel(y) << 12 | Pixel(x);
}

inline Bitmap32 codedPicture(Pixel tag, int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, codedPixel(tag, x, y));
    return b;
}

inline std::string describePixel(Pixel p) {
    std::ostringstream out;
    const char* which = (p & 0xFF000000) == kNewTag   ? "new"
                        : (p & 0xFF000000) == kOldTag ? "old"
                                                      : "?";
    out << which << "(" << (p & 0xFFF) << "," << ((p >> 12) & 0xFFF) << ")";
    return out.str();
}

// Empty when equal, else where and how the first few pixels differ.
inline std::string compareScreens(const Bitmap32& actual, const Bitmap32& expected) {
    std::ostringstream out;
    int shown = 0;
    for (int y = 0; y < expected.height() && shown < 4; ++y)
        for (int x = 0; x < expected.width() && shown < 4; ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                out << " at (" << x << "," << y << ") " << describePixel(actual.pixel(x, y))
                    << " instead of " << describePixel(expected.pixel(x, y)) << ";";
                ++shown;
            }
    return out.str();
}

// The nearest-pixel stretch rule, pixel by pixel: destination pixel (x, y) of d
// takes source pixel (s.left + (x - d.left)·sw / dw, s.top + (y - d.top)·sh / dh);
// sources outside the picture give nothing.
inline void referenceStretch(Bitmap32& dst, const Rect& d, const Bitmap32& src, const Rect& s) {
    for (int y = std::max(d.top, 0); y < std::min(d.bottom, dst.height()); ++y)
        for (int x = std::max(d.left, 0); x < std::min(d.right, dst.width()); ++x) {
            const int64_t sx = s.left + int64_t(x - d.left) * s.width() / d.width();
            const int64_t sy = s.top + int64_t(y - d.top) * s.height() / d.height();
            if (sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height())
                dst.setPixel(x, y, src.pixel(int(sx), int(sy)));
        }
}

}  // namespace glimmora::test
