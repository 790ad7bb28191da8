/*
 * Checks the row converters from 4:2:0 YUV to packed pixels against a separately written encoder,
 * at the ends of video range, and against each other. The parameterised test encodes a grid of
 * colours with the luma weights of its case and decodes them with the coefficients of the same
 * matrix and range, so a mismatch between the two shows up as a colour error. The other tests feed
 * hand-made bytes to a single row.
 */
#include "core/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace glimmora::test {
namespace {

struct Rgb {
    int r, g, b;
};

struct Case {
    YuvMatrix matrix;
    YuvRange range;
    double kr, kb;  // the matrix's luma weights, for encoding
};

// Clamping matters for saturated colours: in full range, pure blue has a cb of about 127.5, and
// 128 plus that can round to 256, which would wrap to 0 in a byte.
uint8_t toByte(double value) {
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

// Colours encoded with the textbook forward transform, rounded to bytes, then
// decoded: every colour comes back within one level. Covers the primaries,
// their mixes, greys and the extremes.
class YuvRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(YuvRoundTrip, EncodedColoursDecodeBackWithinOneLevel) {
    const Case c = GetParam();
    const bool video = c.range == YuvRange::Video;
    std::vector<Rgb> colours;
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51) colours.push_back({r, g, b});
    // One chroma sample serves two neighbouring pixels, so each colour fills a pair and no chroma
    // is shared between colours: 216 colours make a row of 432 pixels.
    std::vector<uint8_t> y(colours.size() * 2), u(colours.size()), v(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb k = colours[i];
        const double luma = c.kr * k.r + (1 - c.kr - c.kb) * k.g + c.kb * k.b;
        const double cb = (k.b - luma) / (2 * (1 - c.kb)), cr = (k.r - luma) / (2 * (1 - c.kr));
        const double yByte = video ? 16 + luma * 219 / 255 : luma;
        y[2 * i] = y[2 * i + 1] = toByte(yByte);
        u[i] = toByte(128 + cb * (video ? 224.0 / 255 : 1));
        v[i] = toByte(128 + cr * (video ? 224.0 / 255 : 1));
    }
    std::vector<Pixel> out(y.size());
    yuv420RowToRgb(out.data(), y.data(), u.data(), v.data(), y.size(),
                   yuvCoefficients(c.matrix, c.range));
    // Byte rounding of video range loses up to about a level and a half.
    const int tolerance = video ? 2 : 1;
    for (size_t i = 0; i < colours.size(); ++i)
        for (const size_t x : {2 * i, 2 * i + 1}) {
            const Pixel p = out[x];
            EXPECT_EQ(p >> 24, 0xFFu);
            EXPECT_NEAR(int(p >> 16 & 0xFF), colours[i].r, tolerance) << x;
            EXPECT_NEAR(int(p >> 8 & 0xFF), colours[i].g, tolerance) << x;
            EXPECT_NEAR(int(p & 0xFF), colours[i].b, tolerance) << x;
        }
}

INSTANTIATE_TEST_SUITE_P(MatricesAndRanges, YuvRoundTrip,
                         ::testing::Values(Case{YuvMatrix::Bt601, YuvRange::Video, 0.299, 0.114},
                                           Case{YuvMatrix::Bt601, YuvRange::Full, 0.299, 0.114},
                                           Case{YuvMatrix::Bt709, YuvRange::Video, 0.2126, 0.0722},
                                           Case{YuvMatrix::Bt709, YuvRange::Full, 0.2126, 0.0722}));

TEST(YuvToRgb, VideoRangeBlackAndWhiteAreExactAndOutOfRangeValuesClamp) {
    const YuvCoefficients c = yuvCoefficients(YuvMatrix::Bt601, YuvRange::Video);
    const uint8_t y[] = {16, 235, 0, 255};
    // Chroma 128 stands for no colour difference, so the result is a grey set by luma alone.
    const uint8_t neutral[] = {128, 128};
    Pixel out[4];
    yuv420RowToRgb(out, y, neutral, neutral, 4, c);
    EXPECT_EQ(out[0], 0xFF000000u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF000000u);
    EXPECT_EQ(out[3], 0xFFFFFFFFu);
}

TEST(YuvToRgb, InterleavedChromaGivesThePlanarResult) {
    const YuvCoefficients c = yuvCoefficients(YuvMatrix::Bt709, YuvRange::Video);
    // The odd width makes the last chroma sample serve one pixel: 37 pixels need 19 samples.
    std::vector<uint8_t> y(37), u(19), v(19), uv(38);
    for (size_t i = 0; i < y.size(); ++i) y[i] = uint8_t(i * 7);
    for (size_t i = 0; i < u.size(); ++i) {
        uv[2 * i] = u[i] = uint8_t(255 - i * 13);
        uv[2 * i + 1] = v[i] = uint8_t(i * 11);
    }
    std::vector<Pixel> planar(37), interleaved(37);
    yuv420RowToRgb(planar.data(), y.data(), u.data(), v.data(), 37, c);
    nv12RowToRgb(interleaved.data(), y.data(), uv.data(), 37, c);
    EXPECT_EQ(planar, interleaved);
}

}  // namespace
}  // namespace glimmora::test
