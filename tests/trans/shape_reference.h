#pragma once
// Pixel-centre geometry for checking the shape reveals without the rasteriser:
// whether the centre (x + 0.5, y + 0.5) of a pixel lies inside, outside or
// exactly on the outline of a triangle or a rounded rectangle, worked out in
// doubled integer coordinates so that nothing is rounded.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/bitmap32.h"
#include "tests/trans/effect_pictures.h"

namespace glimmora::test {

enum class Cover { Outside, Edge, Inside };

struct Tri {
    int64_t x1, y1, x2, y2, x3, y3;
};

inline Cover triangleCover(const Tri& t, int x, int y) {
    const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
    const int64_t ax = 2 * t.x1, ay = 2 * t.y1, bx = 2 * t.x2, by = 2 * t.y2, cx = 2 * t.x3,
                  cy = 2 * t.y3;
    const auto side = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const int64_t c = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    const int area = side(ax, ay, bx, by) == 0 && side(bx, by, cx, cy) == 0 ? 0 : 1;
    const int s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    if (area == 0 && s1 == 0 && s2 == 0 && s3 == 0) return Cover::Edge;  // degenerate
    const bool hasPositive = s1 > 0 || s2 > 0 || s3 > 0, hasNegative = s1 < 0 || s2 < 0 || s3 < 0;
    if (hasPositive && hasNegative) return Cover::Outside;
    if (s1 == 0 || s2 == 0 || s3 == 0) return Cover::Edge;
    return Cover::Inside;
}

// Rounded rectangle (l, t, r, b) with corner ellipses ew × eh (reduced to the box).
struct RoundBox {
    int64_t l, t, r, b, ew, eh;
};

inline Cover roundBoxCover(RoundBox rb, int x, int y) {
    if (rb.l > rb.r) std::swap(rb.l, rb.r);
    if (rb.t > rb.b) std::swap(rb.t, rb.b);
    const int64_t ew = std::clamp<int64_t>(rb.ew, 0, rb.r - rb.l);
    const int64_t eh = std::clamp<int64_t>(rb.eh, 0, rb.b - rb.t);
    const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
    if (px < 2 * rb.l || px > 2 * rb.r || py < 2 * rb.t || py > 2 * rb.b) return Cover::Outside;
    if (ew == 0 || eh == 0) return Cover::Inside;
    // Corner zone: the centre beyond the corner ellipse's centre in both directions.
    const int64_t cxl = 2 * rb.l + ew, cxr = 2 * rb.r - ew, cyt = 2 * rb.t + eh,
                  cyb = 2 * rb.b - eh;
    const int64_t dx = px < cxl ? cxl - px : px > cxr ? px - cxr : 0;
    const int64_t dy = py < cyt ? cyt - py : py > cyb ? py - cyb : 0;
    if (dx == 0 || dy == 0) return Cover::Inside;
    // (dx / ew)² + (dy / eh)² against 1, doubled coordinates on both sides.
    const int64_t lhs = dx * dx * eh * eh + dy * dy * ew * ew, rhs = ew * ew * eh * eh;
    return lhs < rhs ? Cover::Inside : lhs > rhs ? Cover::Outside : Cover::Edge;
}

// Per pixel: revealed for certain, not at all, or only if an outline decides so.
class RevealMap {
  public:
    RevealMap(int w, int h) : w_(w), h_(h), state_(size_t(w) * size_t(h), Cover::Outside) {}

    template <typename CoverOf>
    void add(CoverOf&& cover) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Cover& s = state_[size_t(y) * size_t(w_) + size_t(x)];
                s = std::max(s, cover(x, y));
            }
    }

    // Empty when screen agrees: new pixel in place where revealed, old where not,
    // either where an outline passes exactly through the pixel centre.
    std::string check(const Bitmap32& screen) const {
        std::ostringstream out;
        int shown = 0;
        for (int y = 0; y < h_ && shown < 4; ++y)
            for (int x = 0; x < w_ && shown < 4; ++x) {
                const Cover s = state_[size_t(y) * size_t(w_) + size_t(x)];
                const Pixel p = screen.pixel(x, y);
                const bool isNew = p == codedPixel(kNewTag, x, y);
                const bool isOld = p == codedPixel(kOldTag, x, y);
                const bool ok = s == Cover::Inside    ? isNew
                                : s == Cover::Outside ? isOld
                                                      : (isNew || isOld);
                if (!ok) {
                    out << " at (" << x << "," << y << ") " << describePixel(p) << ";";
                    ++shown;
                }
            }
        return out.str();
    }

  private:
    int w_, h_;
    std::vector<Cover> state_;
};

}  // namespace glimmora::test
