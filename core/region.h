#pragma once
// Region: a set of pixels stored as span lists, one sorted list of disjoint,
// non-touching x-intervals per row. A full-screen rectangle is one span per row,
// so regions cost little at any screen size. Shapes follow the coverage rule of
// core/rasterise.h (pixel centres; a rectangle (l,t,r,b) covers l <= x < r,
// t <= y < b; an ellipse in the box (l,t,r,b) never covers column r or row b).
//
// Regions are made to be rebuilt in place: every builder and every set
// operation reuses the storage the region already has, so an effect that makes a
// new region every step allocates nothing once the first steps have run.
// A region only holds pixels inside kRegionLimit; shapes reaching further are cut.

#include <cstdint>
#include <span>
#include <vector>

#include "core/bitmap32.h"
#include "core/rasterise.h"
#include "core/rect.h"

namespace glimmora {

inline constexpr Rect kRegionLimit{-32768, -32768, 32768, 32768};

enum class RegionOp { Or, And, Xor, Diff };

class Region {
  public:
    Region() = default;
    explicit Region(const Rect& r) { setRect(r); }

    // --- Builders: each replaces the contents. ---
    void clear();
    // l <= x < r, t <= y < b (normalised when inverted).
    void setRect(const Rect& r);
    // Rounded rectangle with corner ellipses of ellipseWidth x ellipseHeight; corner
    // ellipses larger than the box are reduced to it, so a large corner gives the
    // inscribed ellipse.
    void setRoundRect(const Rect& box, int32_t ellipseWidth, int32_t ellipseHeight);
    // The ellipse inscribed in box.
    void setEllipse(const Rect& box);
    // Polygon closed from the last point back to the first, winding rule.
    void setPolygon(std::span<const Point> points);
    // The triangle (a, b, c), as a closed polygon.
    void setTriangle(Point a, Point b, Point c);

    // --- Set operations: this := this op other. ---
    void unite(const Region& other) { combineWith(other, RegionOp::Or); }
    void intersect(const Region& other) { combineWith(other, RegionOp::And); }
    void exclusiveOr(const Region& other) { combineWith(other, RegionOp::Xor); }
    void subtract(const Region& other) { combineWith(other, RegionOp::Diff); }
    void combineWith(const Region& other, RegionOp op);
    // Faster than building a rectangle region and intersecting with it.
    void intersect(const Rect& r);
    // out := a op b; out must be neither a nor b.
    static void combine(Region& out, const Region& a, const Region& b, RegionOp op);

    void translate(int32_t dx, int32_t dy);

    // --- Queries ---
    bool isEmpty() const { return spans_.empty(); }
    // The smallest rectangle holding every pixel; (0,0,0,0) when empty.
    Rect bounds() const { return bounds_; }
    // The spans of row y (empty outside the region's rows).
    std::span<const Span> row(int32_t y) const;
    bool contains(int32_t x, int32_t y) const;
    // Number of pixels (for tests and checks).
    int64_t area() const;
    bool operator==(const Region& other) const;

  private:
    void swap(Region& other) noexcept;

    int32_t top_ = 0;                 // row of rowStart_[0]
    std::vector<uint32_t> rowStart_;  // rows + 1 offsets into spans_
    std::vector<Span> spans_;
    Rect bounds_;
    PolygonRasteriser polygon_;  // kept for its storage
};

// Paints every pixel of region that lies on the bitmap with colour.
void fillRegion(Bitmap32& bitmap, const Region& region, Pixel colour);

// Copies the pixels of src that lie in region onto the same places of dst (where
// both bitmaps have them); the rest of dst is left as it is.
void copyThroughRegion(Bitmap32& dst, const Bitmap32& src, const Region& region);

}  // namespace glimmora
