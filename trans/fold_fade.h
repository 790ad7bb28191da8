#pragma once
// TFoldFade: the soft band of the fade unfolds (effects 117-120). A band one
// tenth of the picture travels just ahead of a TFold's strip and shows the new
// picture over the old one with an opacity falling from full to none across it.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"
#include "core/rect.h"
#include "trans/moving_rects.h"

namespace glimmora {

// A band as a member table row gives it: (X, Y, RW, RH, steps, DX, DY, Kind).
struct BandParams {
    int32_t x = 0, y = 0;    // corner
    int32_t rw = 0, rh = 0;  // size
    int32_t steps = 0;
    double dx = 0, dy = 0;  // movement per step
    // The direction of the opacity ramp: 1 opaque at the left, 2 at the right,
    // 3 at the top, 4 at the bottom.
    int32_t kind = 1;
};

// The band moves and is clipped exactly as a fold does; what it adds is its
// ramp of opacity and the old picture under it.
class TFoldFade : public TFold {
  public:
    // The band p, showing Picture over OldPicture.
    void Init(const BandParams& p, const Bitmap32& Picture, const Bitmap32& OldPicture);
    // Takes the band at its current place (clipped; (0,0,0,0) when out of sight),
    // then moves; false once no steps are left (called with none left, it changes
    // nothing).
    bool Step();
    // Paints the band of the last step into work: OldPicture with Picture over it
    // at the ramp's opacity, over Rect1 (work has the pictures' size).
    void paint(Bitmap32& work) const;

    const Bitmap32* OldPicture = nullptr;
    int32_t Kind = 1;

  private:
    // Opacity of each column (kinds 1, 2) or row (kinds 3, 4) of the band: the
    // band's own column or row, so a band cut at an edge shows the matching part
    // of its ramp. A band one pixel across is fully opaque.
    std::vector<uint8_t> ramp_;
    Rect band_;  // the band at its last place, before clipping
};

}  // namespace glimmora
