#include "core/blend.h"
#include "core/vector_clones.h"

#include <algorithm>

namespace glimmora {

// Both loops are written so that the compiler vectorises them; target_clones
// builds an AVX2 version next to the baseline one and picks it at load time.

GLIMMORA_VECTOR_CLONES void blendMasterAlphaRow(Pixel* out, const Pixel* under, const Pixel* over,
                                                size_t count, uint32_t masterAlpha) {
    const uint16_t overWeight = uint16_t(std::min<uint32_t>(masterAlpha, 255));
    const uint16_t underWeight = uint16_t(255 - overWeight);
    const auto* u = reinterpret_cast<const uint8_t*>(under);
    const auto* o = reinterpret_cast<const uint8_t*>(over);
    auto* d = reinterpret_cast<uint8_t*>(out);
    const size_t bytes = count * sizeof(Pixel);
    for (size_t i = 0; i < bytes; ++i) {
        // t / 255 rounded, exactly, for t up to 255 * 255: (t + 128 + (t + 128) / 256) / 256.
        const uint16_t t = uint16_t(o[i] * overWeight + u[i] * underWeight + 128);
        d[i] = uint8_t((t + (t >> 8)) >> 8);
    }
}

void blendMasterAlpha(Bitmap32& out, const Bitmap32& under, const Bitmap32& over,
                      uint32_t masterAlpha, int firstRow, int endRow) {
    const int width = std::min({out.width(), under.width(), over.width()});
    const int height = std::min({out.height(), under.height(), over.height()});
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height);
    for (int y = firstRow; y < endRow; ++y)
        blendMasterAlphaRow(out.row(y), under.row(y), over.row(y), size_t(width), masterAlpha);
}

GLIMMORA_VECTOR_CLONES void blendPerPixelAlphaRow(Pixel* dst, const Pixel* src, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        const uint32_t d = dst[i];
        const uint32_t a = s >> 24;
        const uint32_t ia = 255 - a;
        // Red and blue side by side in one word, green in another; each field holds
        // at most 255 * 255 + 128, so nothing carries into its neighbour.
        uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        uint32_t g = (s & 0xFF00u) * a + (d & 0xFF00u) * ia + 0x8000u;
        g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
        dst[i] = (d & 0xFF000000u) | rb | g;
    }
}

void blendPerPixelAlpha(Bitmap32& dst, int x, int y, const Bitmap32& src) {
    const Rect target = intersect(rectOfSize(x, y, src.width(), src.height()), dst.bounds());
    if (target.isEmpty()) return;
    for (int row = target.top; row < target.bottom; ++row)
        blendPerPixelAlphaRow(dst.row(row) + target.left, src.row(row - y) + (target.left - x),
                              size_t(target.width()));
}

}  // namespace glimmora
