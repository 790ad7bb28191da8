#pragma once
// TZoom: a destination rectangle that grows step by step, each edge moving by
// its own real amount per step, showing a fixed part of the new picture scaled
// into it. The zoom effects (103-114) are one, two or four of them.

#include <cstdint>

#include "core/bitmap32.h"
#include "core/rect.h"

namespace glimmora {

class TZoom {
  public:
    // Corner (X, Y) and size (RW, RH) before the first step, step count, movement
    // per step of the left (DX), top (DY), right (DR) and bottom (DB) edges, and
    // the part of Picture shown.
    void Init(int32_t X, int32_t Y, int32_t RW, int32_t RH, int32_t Steps, double DX, double DY,
              double DR, double DB, int32_t SrcLeft, int32_t SrcTop, int32_t SrcRight,
              int32_t SrcBottom, const Bitmap32& Picture);
    // Moves the edges one step and works out DestRect and SrcRect; false once no
    // steps are left (called with none left, it changes nothing).
    bool Step();

    int32_t PicWidth = 0, PicHeight = 0;
    int32_t Steps = 0;
    double X = 0, Y = 0;
    double RW = 0, RH = 0;
    double DX = 0, DR = 0, DY = 0, DB = 0;
    int32_t SrcLeft = 0, SrcTop = 0, SrcRight = 0, SrcBottom = 0;
    const Bitmap32* Picture = nullptr;
    Rect DestRect;
    Rect SrcRect;
};

}  // namespace glimmora
