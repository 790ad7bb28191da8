#pragma once
// Video frames to pixels: one row of 4:2:0 Y'CbCr (a luma row and the chroma
// row it shares with its neighbour) to opaque 0xAARRGGBB pixels, for the two
// matrices and two ranges video uses. Each frame of a playing clip passes
// through this, so it is written for speed: integer arithmetic in a loop the
// compiler turns into vector code.

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The rows of a 4:2:0 frame: each chroma row's terms are worked out once, by
// setChroma (u[i], v[i] at i * step: 1 for planes, 2 for interleaved chroma),
// for the two luma rows that share it; convert then fills out[x] for x < width
// from y[x] and chroma sample x / 2 in a plain element-by-element loop.
class Yuv420RowConverter {
  public:
    explicit Yuv420RowConverter(const YuvCoefficients& c) : c_(c) {}
    void setChroma(const uint8_t* u, const uint8_t* v, size_t step, size_t width);
    void convert(Pixel* out, const uint8_t* y, size_t width) const;

  private:
    YuvCoefficients c_;
    // Per pixel, rounding included: chroma sample x / 2's share of each channel.
    std::vector<int32_t> red_, green_, blue_;
};

// One row on its own: out[x] for x < width from y[x] and the chroma samples
// u[x / 2], v[x / 2] (or uv[x / 2 * 2], uv[x / 2 * 2 + 1] for the interleaved form).
void yuv420RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* u, const uint8_t* v, size_t width,
                    const YuvCoefficients& c);
void nv12RowToRgb(Pixel* out, const uint8_t* y, const uint8_t* uv, size_t width,
                  const YuvCoefficients& c);

}  // namespace glimmora
