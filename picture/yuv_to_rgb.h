#pragma once
// Video frames to pixels: one row of 4:2:0 Y'CbCr (a luma row and the chroma
// row it shares with its neighbour) to opaque 0xAARRGGBB pixels, for the two
// matrices and two ranges video uses. Each frame of a playing clip passes
// through this, so it is written for speed: integer arithmetic in a loop the
// compiler turns into vector code.

#include <cstddef>
#include <cstdint>

#include "core/pixel.h"

namespace glimmora {

enum class YuvMatrix { Bt601, Bt709 };
enum class YuvRange { Video, Full };  // 16-235 (chroma 16-240), or 0-255

// Fixed-point coefficients (scaled by 2^16) of one matrix and range.
struct YuvCoefficients {
    int32_t luma;       // per step of Y above black
    int32_t lumaBlack;  // Y of black: 16 or 0
    int32_t redV, greenU, greenV, blueU;
};

YuvCoefficients yuvCoefficients(YuvMatrix matrix, YuvRange range);

// out[x] for x < width from y[x] and the chroma samples u[x / 2], v[x / 2]
// (or uv[x / 2 * 2], uv[x / 2 * 2 + 1] for the interleaved form).
void yuv420RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* u, const uint8_t* v, size_t width,
                    const YuvCoefficients& c);
void nv12RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* uv, size_t width,
                  const YuvCoefficients& c);

}  // namespace glimmora
