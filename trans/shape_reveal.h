#pragma once
// The WorkPicture technique of the shape and random reveals: WorkPicture starts
// as the old picture, every step paints the new picture into it through the
// step's region, and the whole WorkPicture is shown. What a region has revealed
// once stays revealed.

#include <vector>

#include "core/region.h"

namespace glimmora {

class TransitionContext;

class ShapeReveal {
  public:
    // Draws OldPicture into WorkPicture.
    explicit ShapeReveal(TransitionContext& t);

    // Paints NewPicture into WorkPicture through region (none: nothing new), then
    // shows the whole WorkPicture. Only the part of the region that the previous
    // region did not already cover is copied: those pixels are the new picture's
    // already, so the frame is the same and a large shape costs only its growth.
    void paint(const Region* region);

  private:
    TransitionContext& t_;
    Region previous_;
    Region fresh_;
};

// A triangle of a polygon reveal.
struct Triangle {
    Point a, b, c;
};

// MakeTriangleRgn: the triangle (x1,y1) (x2,y2) (x3,y3).
inline Triangle MakeTriangleRgn(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                int32_t y3) {
    return {{x1, y1}, {x2, y2}, {x3, y3}};
}

// A union of triangles built as one outline filled by the winding rule, so the
// whole union is scanned once instead of being merged triangle by triangle:
// every triangle is put in with the same turning sense, so where triangles
// overlap the winding number only grows, and they are chained by a path that is
// walked out and back again, whose two passes cancel.
class TriangleUnion {
  public:
    void clear() { triangles_.clear(); }
    // AddRgn: acc := acc OR the triangle.
    friend void AddRgn(TriangleUnion& acc, const Triangle& t) { acc.triangles_.push_back(t); }
    // region := the union (empty when there are no triangles).
    void build(Region& region);

  private:
    std::vector<Triangle> triangles_;
    std::vector<Point> outline_;
};

}  // namespace glimmora
