#pragma once
// From a decoded picture to the item's picture bitmap. A picture that is not a
// GIF is drawn onto a bitmap cleared to transparent black, colours only: where
// the picture is translucent (a PNG or TIFF with alpha) its colours are blended
// over black, and the composition later makes every pixel opaque. A GIF keeps its
// opaque first frame and has its transparent colour keyed out instead.

#include "core/bitmap32.h"

namespace glimmora {

// Every pixel with alpha below 255 takes its colour blended over black by its
// alpha, and alpha 255; opaque pixels stay as they are.
void flattenOntoBlack(Bitmap32& bitmap);

}  // namespace glimmora
