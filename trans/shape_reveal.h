#pragma once
// The WorkPicture technique of the shape and random reveals: WorkPicture starts
// as the old picture, every step paints the new picture into it through the
// step's region, and the whole WorkPicture is shown. What a region has revealed
// once stays revealed.

#include "core/region.h"

namespace glimmora {

class TTransThread;

class ShapeReveal {
  public:
    // Draws OldPicture into WorkPicture.
    explicit ShapeReveal(TTransThread& t);

    // Paints NewPicture into WorkPicture through region (none: nothing new), then
    // shows the whole WorkPicture. Only the part of the region that the previous
    // region did not already cover is copied: those pixels are the new picture's
    // already, so the frame is the same and a large shape costs only its growth.
    void paint(const Region* region);

  private:
    TTransThread& t_;
    Region previous_;
    Region fresh_;
};

// MakeTriangleRgn: the triangle (x1,y1) (x2,y2) (x3,y3), winding rule.
void MakeTriangleRgn(Region& into, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                     int32_t y3);

// AddRgn: acc := acc OR r (r is kept for reuse as scratch).
inline void AddRgn(Region& acc, const Region& r) {
    acc.unite(r);
}

}  // namespace glimmora
