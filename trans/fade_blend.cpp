#include "trans/fade_blend.h"
#include "core/vector_clones.h"

#include <algorithm>

namespace glimmora {

namespace {

// Red and blue (or alpha and green, shifted down) in one word, 8 bits apart; each
// 16-bit field holds at most 255·255 + 128 + 255, so no field carries into the next.
inline uint32_t mixFields(uint32_t over, uint32_t under, uint32_t a, uint32_t ia) {
    uint32_t t = over * a + under * ia + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline Pixel mixPixelKeepAlpha(Pixel under, Pixel over, uint32_t a) {
    const uint32_t ia = 255 - a;
    const uint32_t rb = mixFields(over & 0x00FF00FFu, under & 0x00FF00FFu, a, ia);
    const uint32_t g = mixFields((over >> 8) & 0xFFu, (under >> 8) & 0xFFu, a, ia);
    return (under & 0xFF000000u) | rb | (g << 8);
}

}  // namespace

GLIMMORA_VECTOR_CLONES void blendRowKeepAlpha(Pixel* out, const Pixel* under, const Pixel* over,
                                              size_t count, uint32_t a) {
    a = std::min<uint32_t>(a, 255);
    for (size_t i = 0; i < count; ++i) out[i] = mixPixelKeepAlpha(under[i], over[i], a);
}

GLIMMORA_VECTOR_CLONES void blendRowRamp(Pixel* out, const Pixel* under, const Pixel* over,
                                         const uint8_t* alpha, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] = mixPixelKeepAlpha(under[i], over[i], alpha[i]);
}

GLIMMORA_VECTOR_CLONES void fadeFromBlackRow(Pixel* out, const Pixel* src, size_t count,
                                             uint32_t a) {
    a = std::min<uint32_t>(a, 255);
    for (size_t i = 0; i < count; ++i) {
        const Pixel s = src[i];
        const uint32_t rb = mixFields(s & 0x00FF00FFu, 0, a, 0);
        const uint32_t g = mixFields((s >> 8) & 0xFFu, 0, a, 0);
        out[i] = 0xFF000000u | rb | (g << 8);
    }
}

void makeOpaqueRow(Pixel* row, size_t count) {
    for (size_t i = 0; i < count; ++i) row[i] |= 0xFF000000u;
}

}  // namespace glimmora
