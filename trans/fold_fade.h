#pragma once
// TFoldFade: the soft band of the fade unfolds (effects 117-120). A band one
// tenth of the picture travels just ahead of a TFold's strip and shows the new
// picture over the old one with an opacity falling from full to none across it.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"
#include "core/rect.h"

namespace glimmora {

class TFoldFade {
  public:
    // Band corner (X, Y) and size (RW, RH), step count, movement per step, the
    // pictures, and Kind, the direction of the opacity ramp: 1 opaque at the left,
    // 2 at the right, 3 at the top, 4 at the bottom.
    void Init(int32_t X, int32_t Y, int32_t RW, int32_t RH, int32_t Steps, double DX, double DY,
              const Bitmap32& Picture, const Bitmap32& OldPicture, int32_t Kind);
    // Takes the band at its current place (clipped; (0,0,0,0) when out of sight),
    // then moves; false once no steps are left (called with none left, it changes
    // nothing).
    bool Step();
    // Paints the band of the last step into work: OldPicture with Picture over it
    // at the ramp's opacity, over Rect1 (work has the pictures' size).
    void Paint(Bitmap32& work) const;

    int32_t PicWidth = 0, PicHeight = 0;
    int32_t Steps = 0;
    double X = 0, Y = 0, RW = 0, RH = 0;
    double DX = 0, DY = 0;
    const Bitmap32* Picture = nullptr;
    const Bitmap32* OldPicture = nullptr;
    Rect Rect1;
    Rect Rect2;
    int32_t Kind = 1;

  private:
    // Opacity of each column (kinds 1, 2) or row (kinds 3, 4) of the band: the
    // band's own column or row, so a band cut at an edge shows the matching part
    // of its ramp. A band one pixel across is fully opaque.
    std::vector<uint8_t> ramp_;
    Rect band_;  // the band at its last place, before clipping
};

}  // namespace glimmora
