#pragma once
// The nearest-pixel stretch of the zoom effects: a rectangle of a picture scaled
// into a rectangle of another, pixel for pixel the same as copyRect's stretch
// (destination column x takes source column srcLeft + (x − dstLeft)·srcW / dstW,
// rows likewise), but with the rows' work kept to plain loops: whole rows copied
// where the widths agree, a repeated source row copied from the row above, and
// otherwise one table look-up per pixel. The zooms stretch up to a whole frame
// every step.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora {

class NearestStretch {
  public:
    // srcRect of src onto dstRect of dst; the part of dstRect outside dst is cut
    // off. Falls back to copyRect where the source rectangle leaves src.
    void draw(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect);

  private:
    std::vector<int32_t> columns_;  // kept between calls: no allocation per step
};

}  // namespace glimmora
