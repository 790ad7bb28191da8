#include "trans/fade_blend.h"
#include "core/vector_clones.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

GLIMMORA_VECTOR_CLONES void blendKeepAlphaPortable(Pixel* out, const Pixel* under,
                                                   const Pixel* over, size_t count, uint32_t a) {
    for (size_t i = 0; i < count; ++i) out[i] = mixPixelKeepAlpha(under[i], over[i], a);
}

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
bool haveAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

bool haveAvx512() {
    static const bool avx512 = __builtin_cpu_supports("avx512bw");
    return avx512;
}

__attribute__((target("avx2"))) inline __m256i mixLanes(__m256i over, __m256i under, __m256i weight,
                                                        __m256i inverse) {
    // x = over·a + under·(255 − a), at most 255·255; x/255 rounded to the
    // nearest is floor((x + 127)/255), which is (x + 127)·0x8081 >> 23 in that
    // range, as mixFields rounds. Every sum stays within its 16-bit lane.
    __m256i t =
        _mm256_add_epi16(_mm256_mullo_epi16(over, weight), _mm256_mullo_epi16(under, inverse));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

// mixFields with one channel per 16-bit lane, eight pixels a step: half the
// multiplies of the two-channels-per-word loop, and the division by a multiply.
// The pixels after the last eight go through the portable loop.
__attribute__((target("avx2"))) void blendKeepAlphaAvx2(Pixel* out, const Pixel* under,
                                                        const Pixel* over, size_t count,
                                                        uint32_t a) {
    const __m256i weight = _mm256_set1_epi16(int16_t(a));
    const __m256i inverse = _mm256_set1_epi16(int16_t(255 - a));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
        const __m256i low =
            mixLanes(_mm256_unpacklo_epi8(o, zero), _mm256_unpacklo_epi8(u, zero), weight, inverse);
        const __m256i high =
            mixLanes(_mm256_unpackhi_epi8(o, zero), _mm256_unpackhi_epi8(u, zero), weight, inverse);
        const __m256i mixed = _mm256_packus_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_blendv_epi8(mixed, u, alpha));
    }
    blendKeepAlphaPortable(out + i, under + i, over + i, count - i, a);
}

__attribute__((target("avx512bw"))) inline __m512i mixLanes512(__m512i over, __m512i under,
                                                               __m512i weight, __m512i inverse) {
    __m512i t =
        _mm512_add_epi16(_mm512_mullo_epi16(over, weight), _mm512_mullo_epi16(under, inverse));
    t = _mm512_add_epi16(t, _mm512_set1_epi16(127));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(t, _mm512_set1_epi16(int16_t(0x8081))), 7);
}

// The same sixteen pixels a step, on processors whose vector units are 512 bits
// wide: the unpacks and the pack work within 128-bit lanes as in the AVX2 loop. A whole
// frame (a quarter of a million pixels or more) is stored past the cache: the
// screen takes it next, and such stores need not first read the old contents.
__attribute__((target("avx512bw"))) void blendKeepAlphaAvx512(Pixel* out, const Pixel* under,
                                                              const Pixel* over, size_t count,
                                                              uint32_t a) {
    const __m512i weight = _mm512_set1_epi16(int16_t(a));
    const __m512i inverse = _mm512_set1_epi16(int16_t(255 - a));
    const __m512i zero = _mm512_setzero_si512();
    const __mmask64 alphaBytes = 0x8888888888888888ull;
    const bool stream = count >= (1u << 18) && reinterpret_cast<uintptr_t>(out) % 64 == 0;
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i u = _mm512_loadu_si512(under + i);
        const __m512i o = _mm512_loadu_si512(over + i);
        const __m512i low = mixLanes512(_mm512_unpacklo_epi8(o, zero),
                                        _mm512_unpacklo_epi8(u, zero), weight, inverse);
        const __m512i high = mixLanes512(_mm512_unpackhi_epi8(o, zero),
                                         _mm512_unpackhi_epi8(u, zero), weight, inverse);
        const __m512i mixed = _mm512_packus_epi16(low, high);
        const __m512i result = _mm512_mask_blend_epi8(alphaBytes, mixed, u);
        if (stream)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), result);
        else
            _mm512_storeu_si512(out + i, result);
    }
    if (stream) _mm_sfence();
    blendKeepAlphaAvx2(out + i, under + i, over + i, count - i, a);
}
#endif

}  // namespace

void blendRowKeepAlpha(Pixel* out, const Pixel* under, const Pixel* over, size_t count,
                       uint32_t a) {
    a = std::min<uint32_t>(a, 255);
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
    if (haveAvx512()) return blendKeepAlphaAvx512(out, under, over, count, a);
    if (haveAvx2()) return blendKeepAlphaAvx2(out, under, over, count, a);
#endif
    blendKeepAlphaPortable(out, under, over, count, a);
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
