/*
 * Both functions end in a single in-place pass over the pixels.
 */
#include "picture/gif_key_out.h"

namespace glimmora {

void keyOutPixel(Bitmap32& bitmap, Pixel key, Pixel replacement) {
    const Pixel transparent = replacement & 0x00FFFFFFu;
    Pixel* p = bitmap.bits();
    const size_t n = bitmap.pixelCount();
    // An opaque key never matches a pixel already cleared to alpha 0, so repeating the pass
    // changes nothing.
    for (size_t i = 0; i < n; ++i) p[i] = p[i] == key ? transparent : p[i];
}

void KeyOutGifColour(Bitmap32& bitmap, PackageColour colour, PackageColour backColour1) {
    keyOutPixel(bitmap, colourToPixel(colour), colourToPixel(backColour1));
}

}  // namespace glimmora
