#pragma once
// An axis-aligned rectangle with exclusive right and bottom edges: (0, 0, W, H)
// covers a W x H picture. Coordinates are 32-bit signed, as in the package.

#include <algorithm>
#include <cstdint>

namespace glimmora {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr Rect translated(int32_t dx, int32_t dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A point on the screen, in pixels from its top-left corner.
struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const ScreenPoint&) const = default;
};

constexpr Rect rectOfSize(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, left + width, top + height};
}

// The overlap of two rectangles; empty (not necessarily normalised) when they do not meet.
constexpr Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace glimmora
