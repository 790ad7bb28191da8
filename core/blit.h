#pragma once
// Plain rectangle copies between bitmaps: the copies the transition effects and
// the screen surfaces are made of. Both rectangles are clipped to their bitmaps;
// pixels whose source lies outside the source bitmap are left untouched.

#include "core/bitmap32.h"

namespace glimmora {

// Copies srcRect of src onto dstRect of dst. Equal sizes copy pixel for pixel;
// different sizes stretch with nearest-neighbour sampling (a plain source copy,
// no filtering). Empty or inverted rectangles copy nothing.
void copyRect(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect);

// Copies the whole of src to dst at (x, y), clipped.
void copyAt(Bitmap32& dst, int x, int y, const Bitmap32& src);

}  // namespace glimmora
