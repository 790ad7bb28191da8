/*
 * Turns one luma row and the chroma row it shares into opaque pixels using 16.16 fixed-point
 * integers. The conversion factors are scaled once per matrix and range; setChroma then expands
 * each chroma sample into red, green and blue terms for two neighbouring pixels, and convert adds
 * the scaled luma, shifts and clamps. setChroma has to run before convert, which reads the terms
 * it left in the three vectors.
 */
#include "core/yuv_to_rgb.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/vector_clones.h"

namespace glimmora {

namespace {

constexpr double kScale = 65536.0;

int32_t fixed(double value) {
    return int32_t(std::lround(value * kScale));
}

}  // namespace

YuvCoefficients yuvCoefficients(YuvMatrix matrix, YuvRange range) {
    // The matrix's luma weights of red and blue; green's follows from them.
    const double kr = matrix == YuvMatrix::Bt709 ? 0.2126 : 0.299;
    const double kb = matrix == YuvMatrix::Bt709 ? 0.0722 : 0.114;
    const double kg = 1 - kr - kb;
    const bool video = range == YuvRange::Video;
    // Video range stretches 219 luma steps and 224 chroma steps to 255, so the scaled luma gain is
    // 255 / 219 * 65536, rounded to 76309.
    const double lumaGain = video ? 255.0 / 219.0 : 1.0;
    const double chromaGain = video ? 255.0 / 224.0 : 1.0;
    const double redV = 2 * (1 - kr) * chromaGain;
    const double blueU = 2 * (1 - kb) * chromaGain;
    // Green is what luma leaves once red and blue are weighted out, hence the blue and red factors
    // times kb / kg and kr / kg.
    return {.luma = fixed(lumaGain),
            .lumaBlack = video ? 16 : 0,
            .redV = fixed(redV),
            .greenU = fixed(blueU * kb / kg),
            .greenV = fixed(redV * kr / kg),
            .blueU = fixed(blueU)};
}

namespace {

GLIMMORA_VECTOR_CLONES void chromaTerms(int32_t* red, int32_t* green, int32_t* blue,
                                        const uint8_t* u, const uint8_t* v, size_t step,
                                        size_t width, const YuvCoefficients& c) {
    const int32_t redV = c.redV, greenU = c.greenU, greenV = c.greenV, blueU = c.blueU;
    // An odd width rounds up: 5 pixels read 3 samples and write 6 entries.
    for (size_t i = 0; i < (width + 1) / 2; ++i) {
        const int32_t cu = int32_t(u[i * step]) - 128, cv = int32_t(v[i * step]) - 128;
        // 32768 is half of 65536, so the later shift rounds to nearest: video white, 219 * 76309 =
        // 16711671, gives 255 with it and 254 without.
        red[2 * i] = red[2 * i + 1] = redV * cv + 32768;
        green[2 * i] = green[2 * i + 1] = 32768 - greenU * cu - greenV * cv;
        blue[2 * i] = blue[2 * i + 1] = blueU * cu + 32768;
    }
}

inline uint32_t toChannel(int32_t scaled) {
    // Sums below 0 or above 255 occur for extreme samples; unclamped, they would spill into the
    // neighbouring channels' bits.
    return uint32_t(std::clamp(scaled >> 16, 0, 255));
}

GLIMMORA_VECTOR_CLONES void pixelsFromTerms(Pixel* out, const uint8_t* y, size_t width,
                                            const int32_t* red, const int32_t* green,
                                            const int32_t* blue, int32_t lumaBlack,
                                            int32_t lumaGain) {
    for (size_t x = 0; x < width; ++x) {
        const int32_t luma = (int32_t(y[x]) - lumaBlack) * lumaGain;
        out[x] = 0xFF000000u | toChannel(luma + red[x]) << 16 | toChannel(luma + green[x]) << 8 |
                 toChannel(luma + blue[x]);
    }
}

}  // namespace

void Yuv420RowConverter::setChroma(const uint8_t* u, const uint8_t* v, size_t step, size_t width) {
    // Room for the odd last pixel's pair.
    red_.resize(width + 1);
    green_.resize(width + 1);
    blue_.resize(width + 1);
    chromaTerms(red_.data(), green_.data(), blue_.data(), u, v, step, width, c_);
}

// Before the first setChroma the vectors are empty, so the std::min makes this write nothing
// instead of reading past them.
void Yuv420RowConverter::convert(Pixel* out, const uint8_t* y, size_t width) const {
    pixelsFromTerms(out, y, std::min(width, red_.size()), red_.data(), green_.data(), blue_.data(),
                    c_.lumaBlack, c_.luma);
}

void yuv420RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* u, const uint8_t* v, size_t width,
                    const YuvCoefficients& c) {
    Yuv420RowConverter converter(c);
    converter.setChroma(u, v, 1, width);
    converter.convert(out, y, width);
}

void nv12RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* uv, size_t width,
                  const YuvCoefficients& c) {
    Yuv420RowConverter converter(c);
    converter.setChroma(uv, uv + 1, 2, width);
    converter.convert(out, y, width);
}

}  // namespace glimmora
