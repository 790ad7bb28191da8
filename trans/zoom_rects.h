#pragma once
// TZoom: a destination rectangle that grows step by step, each edge moving by
// its own real amount per step, showing a fixed part of the new picture scaled
// into it. The zoom effects (103-114) are one, two or four of them.

#include <cstdint>

#include "core/bitmap32.h"
#include "core/rect.h"
#include "trans/moving_rects.h"

namespace glimmora {

// A zoom as a member table row gives it: (X, Y, RW, RH; DX, DY, DR, DB; source).
struct ZoomParams {
    int32_t x = 0, y = 0;    // corner before the first step
    int32_t rw = 0, rh = 0;  // size before the first step
    int32_t steps = 0;
    double dx = 0, dy = 0;  // movement per step of the left and top edges
    double dr = 0, db = 0;  // movement per step of the right and bottom edges
    Rect src;               // the part of the picture shown
};

class TZoom : public MovingRect {
  public:
    // The zoom p, showing part of Picture.
    void Init(const ZoomParams& p, const Bitmap32& Picture);
    // Moves the edges one step and works out DestRect and SrcRect; false once no
    // steps are left (called with none left, it changes nothing).
    bool Step();

    double RW = 0, RH = 0;
    double DR = 0, DB = 0;
    int32_t SrcLeft = 0, SrcTop = 0, SrcRight = 0, SrcBottom = 0;
    Rect DestRect;
    Rect SrcRect;
};

}  // namespace glimmora
