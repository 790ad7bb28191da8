#pragma once
// Stretching a single pixel line, the copy the line-drop effects make every step:
// one column spread over a wide rectangle is a fill of each row, one row spread
// over a tall rectangle is the same row copied again and again. Both are far
// cheaper than the general nearest-neighbour stretch and give the same pixels.

#include "core/bitmap32.h"

namespace glimmora {

// When srcRect is one pixel wide or one pixel high (and the other rectangle is not
// empty), stretches it onto dstRect exactly as copyRect's nearest-neighbour stretch
// does and returns true; otherwise does nothing and returns false.
bool stretchLine(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect);

}  // namespace glimmora
