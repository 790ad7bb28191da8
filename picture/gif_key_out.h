#pragma once
// Making a GIF's transparent colour transparent: every pixel of the transparent
// colour becomes fully transparent and takes the backdrop's first colour, so the
// linear filter blends its edges toward the backdrop rather than toward black.

#include "core/bitmap32.h"
#include "core/colour.h"

namespace glimmora {

// Every pixel equal to key (compared as whole 32-bit values) becomes the red,
// green and blue of replacement with alpha 0.
void keyOutPixel(Bitmap32& bitmap, Pixel key, Pixel replacement);

// The same with package colours: colour and backColour1 are converted to opaque
// pixels (system colours resolved) first.
void KeyOutGifColour(Bitmap32& bitmap, PackageColour colour, PackageColour backColour1);

}  // namespace glimmora
