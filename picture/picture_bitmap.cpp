#include "picture/picture_bitmap.h"

namespace glimmora {

void flattenOntoBlack(Bitmap32& bitmap) {
    Pixel* p = bitmap.bits();
    const size_t n = bitmap.pixelCount();
    for (size_t i = 0; i < n; ++i) {
        const Pixel c = p[i];
        const uint32_t a = alphaOf(c);
        if (a == 255) continue;
        // Each channel times alpha / 255, rounded; red and blue share one word.
        uint32_t rb = (c & 0xFF00FFu) * a + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        uint32_t g = (c & 0xFF00u) * a + 0x8000u;
        g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
        p[i] = 0xFF000000u | rb | g;
    }
}

}  // namespace glimmora
