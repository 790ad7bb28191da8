#pragma once
// Scanline rasterisation of filled shapes into horizontal spans, one row at a
// time. Regions (core/region.h) and the gradient painter are built on it, so a
// shape covers the same pixels whichever of them draws it.
//
// Coverage rule, the same for every shape: pixel (x, y) belongs to a shape when
// its centre (x + 0.5, y + 0.5) lies inside the shape's outline.
// - Polygons: a centre exactly on a left or top edge is inside, on a right or
//   bottom edge outside. So the polygon (l,t) (r,t) (r,b) (l,b) covers exactly
//   l <= x < r, t <= y < b, and polygons sharing an edge never share a pixel.
//   Self-overlapping outlines are filled by the winding rule (a point is inside
//   when the outline winds around it a non-zero number of times).
// - Ellipses and rounded rectangles given by their box (l, t, r, b): the outline
//   is the ellipse inscribed in the box (rounded corners: quarter ellipses of the
//   given corner size); a centre on the curve counts as inside (decided exactly,
//   so the shape is mirror-symmetric). Pixel centres
//   are never on the box's own edges, so the shape covers only pixels with
//   l <= x < r and t <= y < b: the right column and the bottom row named by the
//   box stay outside, as with the classic region calls.
// Boxes with left > right or top > bottom are normalised. Coordinates are
// clamped to +-2^26 so the exact integer arithmetic below cannot overflow.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/rect.h"

namespace glimmora {

// The pixels left <= x < right of one row; empty when left >= right.
struct Span {
    int32_t left = 0;
    int32_t right = 0;
    constexpr bool isEmpty() const { return right <= left; }
    constexpr bool operator==(const Span&) const = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const Point&) const = default;
};

inline constexpr int32_t kCoordinateLimit = 1 << 26;

// A rounded rectangle (an ellipse when the corner ellipse is as large as the
// box): at most one span per row, computed in constant time for any row.
class RoundRectRows {
  public:
    RoundRectRows() = default;
    // Corner ellipses larger than the box are reduced to the box; negative ones count as 0.
    RoundRectRows(const Rect& box, int32_t ellipseWidth, int32_t ellipseHeight);
    static RoundRectRows ellipse(const Rect& box) {
        return RoundRectRows(box, box.right - box.left, box.bottom - box.top);
    }

    // The rows that can hold pixels: top() <= y < bottom().
    int32_t top() const { return box_.top; }
    int32_t bottom() const { return box_.bottom; }
    Span row(int32_t y) const;

  private:
    Rect box_;
    int32_t ew_ = 0, eh_ = 0;  // corner ellipse size (0: square corners)
};

// A polygon filled by the winding rule, scanned row by row with exact integer
// edge stepping. The outline is closed implicitly (last point back to the first).
class PolygonRasteriser {
  public:
    // Replaces the outline; storage is reused, so rebuilding every step costs no allocation.
    void setPolygon(std::span<const Point> points);

    // The rows that can hold pixels: top() <= y < bottom() (top() == bottom() when empty).
    int32_t top() const { return top_; }
    int32_t bottom() const { return bottom_; }

    // Calls emit(y, spans) for every row y in [y0, y1) that holds pixels, with the
    // row's spans sorted, disjoint and not touching, clipped to [clipLeft, clipRight).
    template <typename Emit>
    void scan(int32_t y0, int32_t y1, int32_t clipLeft, int32_t clipRight, Emit&& emit);

  private:
    struct Edge {
        int32_t top, bottom;     // rows top <= y < bottom cross this edge
        int32_t winding;         // +1 downward, -1 upward
        int64_t x0, y0, dx, dy;  // upper end point and direction (dy > 0)
    };
    struct Active {
        int64_t quotient, remainder, denominator, stepQuotient, stepRemainder;
        int32_t bottom, winding;
    };
    struct Crossing {
        int64_t x;
        int32_t winding;
    };
    void startRow(int32_t y0);
    bool rowSpans(int32_t y, int32_t clipLeft, int32_t clipRight);
    static Active startEdge(const Edge& e, int32_t y);
    static int64_t crossingOf(const Active& a) { return a.quotient + (a.remainder > 0 ? 1 : 0); }
    static void stepOn(Active& a) {
        a.quotient += a.stepQuotient;
        a.remainder += a.stepRemainder;
        if (a.remainder >= a.denominator) {
            a.remainder -= a.denominator;
            ++a.quotient;
        }
    }
    // Outlines that every row crosses at most twice (convex ones among them) are
    // scanned along their two chains of edges, without sorting crossings.
    struct ChainWalker {
        const Edge* edge;
        const Edge* end;
        Active stepper{};
        bool started = false;
        bool crossing(int32_t y, int64_t& x) {
            while (edge != end && edge->bottom <= y) {
                ++edge;
                started = false;
            }
            if (edge == end || edge->top > y) return false;
            if (!started) {
                stepper = startEdge(*edge, y);
                started = true;
            }
            x = crossingOf(stepper);
            stepOn(stepper);
            return true;
        }
    };

    std::vector<Edge> edges_;  // sorted by top
    std::vector<Active> active_;
    std::vector<Crossing> crossings_;
    std::vector<Span> rowSpans_;
    size_t nextEdge_ = 0;
    int32_t top_ = 0, bottom_ = 0;
    bool monotone_ = false;
    std::vector<Edge> downChain_, upChain_;  // top to bottom
};

template <typename Emit>
void PolygonRasteriser::scan(int32_t y0, int32_t y1, int32_t clipLeft, int32_t clipRight,
                             Emit&& emit) {
    y0 = std::max(y0, top_);
    y1 = std::min(y1, bottom_);
    if (y0 >= y1 || clipLeft >= clipRight) return;
    if (monotone_) {
        ChainWalker down{downChain_.data(), downChain_.data() + downChain_.size()};
        ChainWalker up{upChain_.data(), upChain_.data() + upChain_.size()};
        for (int32_t y = y0; y < y1; ++y) {
            int64_t a = 0, b = 0;
            // Both chains step on every row, so neither test may be skipped.
            const bool hasDown = down.crossing(y, a);
            const bool hasUp = up.crossing(y, b);
            if (!hasDown || !hasUp) continue;
            const Span span{int32_t(std::clamp<int64_t>(std::min(a, b), clipLeft, clipRight)),
                            int32_t(std::clamp<int64_t>(std::max(a, b), clipLeft, clipRight))};
            if (span.left < span.right) emit(y, std::span<const Span>(&span, 1));
        }
        return;
    }
    startRow(y0);
    for (int32_t y = y0; y < y1; ++y)
        if (rowSpans(y, clipLeft, clipRight))
            emit(y, std::span<const Span>(rowSpans_.data(), rowSpans_.size()));
}

// Many straight edges stepped together, one row at a time, for painters that
// fill hundreds of small shapes per picture (the gradient's triangles and
// quadrilaterals). Each edge's crossing is the one PolygonRasteriser uses, so a
// shape filled from these crossings covers exactly the pixels the rasteriser
// gives it. The state is kept in plain 32-bit arrays that the compiler
// vectorises; start() refuses rows and coordinates that could overflow them.
class EdgeBank {
  public:
    void clear();
    // The edge from a to b; returns its number. It crosses the rows
    // min(a.y, b.y) <= y < max(a.y, b.y) (none when horizontal).
    int add(Point a, Point b);
    size_t size() const { return top_.size(); }

    // Positions every edge at row y0, ready for rows y0 .. y1 - 1. False when some
    // edge's arithmetic over those rows would not fit in 32 bits.
    bool start(int32_t y0, int32_t y1);
    // Moves every edge on to the next row.
    void step();

    bool crosses(int edge, int32_t y) const {
        return top_[size_t(edge)] <= y && y < bottom_[size_t(edge)];
    }
    // The first pixel right of the edge in the current row.
    int32_t crossing(int edge) const {
        return quotient_[size_t(edge)] + (remainder_[size_t(edge)] > 0 ? 1 : 0);
    }
    // The crossings of edges first .. first + count - 1, into out.
    void crossings(int first, int count, int32_t* out) const {
        const int32_t* __restrict quotient = quotient_.data() + first;
        const int32_t* __restrict remainder = remainder_.data() + first;
        for (int i = 0; i < count; ++i) out[i] = quotient[i] + (remainder[i] > 0 ? 1 : 0);
    }

  private:
    std::vector<int32_t> top_, bottom_;
    std::vector<int64_t> x0_, y0_, dx_, dy_;  // upper end point and direction (dy >= 0)
    std::vector<int32_t> quotient_, remainder_, denominator_, stepQuotient_, stepRemainder_;
};

}  // namespace glimmora
