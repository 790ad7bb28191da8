#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/blend.h"
#include "core/colour.h"
#include "core/random.h"
#include "core/stretch.h"

namespace glimmora::test {
namespace {

// The exactly rounded value of (a * w + b * (255 - w)) / 255.
uint32_t exactBlend(uint32_t a, uint32_t b, uint32_t w) {
    return uint32_t(std::lround((double(a) * w + double(b) * (255 - w)) / 255.0));
}

TEST(BlendMasterAlpha, EveryChannelPairIsExactlyRounded) {
    // Every (over, under) byte pair once, as 16384 pixels of four channels.
    std::vector<Pixel> over(16384), under(16384), out(16384);
    auto* o = reinterpret_cast<uint8_t*>(over.data());
    auto* u = reinterpret_cast<uint8_t*>(under.data());
    for (int i = 0; i < 65536; ++i) o[i] = uint8_t(i >> 8), u[i] = uint8_t(i);
    for (uint32_t alpha : {0u, 1u, 77u, 128u, 200u, 254u, 255u}) {
        blendMasterAlphaRow(out.data(), under.data(), over.data(), out.size(), alpha);
        const auto* r = reinterpret_cast<const uint8_t*>(out.data());
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(r[i], exactBlend(o[i], u[i], alpha)) << "alpha " << alpha << " at " << i;
    }
}

TEST(BlendMasterAlpha, InPlaceOnRowRangesOnly) {
    Bitmap32 frame(37, 9), over(37, 9);
    frame.fill(argb(255, 10, 20, 30));
    over.fill(argb(255, 210, 120, 30));
    blendMasterAlpha(frame, frame, over, 128, 3, 5);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(frame.pixel(x, y),
                      y >= 3 && y < 5 ? argb(255, 110, 70, 30) : argb(255, 10, 20, 30))
                << x << "," << y;
}

TEST(BlendPerPixelAlpha, ColourBlendedTargetAlphaKept) {
    Random random(7);
    std::vector<Pixel> src(1000), dst(1000);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = Pixel(random.next64()), dst[i] = Pixel(random.next64());
    src[0] = (src[0] & 0xFFFFFF) | 0xFF000000;  // opaque: replaces the colour
    src[1] &= 0xFFFFFF;                         // transparent: leaves it
    std::vector<Pixel> result = dst;
    blendPerPixelAlphaRow(result.data(), src.data(), result.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const uint32_t a = alphaOf(src[i]);
        ASSERT_EQ(result[i], argb(alphaOf(dst[i]), exactBlend(redOf(src[i]), redOf(dst[i]), a),
                                  exactBlend(greenOf(src[i]), greenOf(dst[i]), a),
                                  exactBlend(blueOf(src[i]), blueOf(dst[i]), a)))
            << i;
    }
}

TEST(BlendPerPixelAlpha, PlacedAndClipped) {
    Bitmap32 dst(4, 4), src(3, 3);
    dst.fill(argb(255, 0, 0, 0));
    src.fill(argb(255, 9, 9, 9));
    blendPerPixelAlpha(dst, 2, -1, src);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.pixel(x, y) & 0xFF, x >= 2 && y < 2 ? 9u : 0u) << x << "," << y;
}

// A picture whose red channel rises with its column and green with its row: x * 255 / (w - 1),
// rounded.
uint32_t rampLevel(int i, int size) {
    return size > 1 ? uint32_t((i * 255 + (size - 1) / 2) / (size - 1)) : 0;
}
Bitmap32 rampPicture(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, argb(255, rampLevel(x, w), rampLevel(y, h), 77));
    return b;
}

// Where destination index i samples a source of size s stretched to d.
double samplePosition(int i, int s, int d) {
    return std::clamp((i + 0.5) * s / d - 0.5, 0.0, double(s - 1));
}

TEST(StretchBilinear, LinearRampsStayLinear) {
    struct Case {
        int sw, sh, dw, dh;
    };
    // Up, down, mixed, one-pixel sources, and one too wide for pixman's coordinates
    // (the portable loops then do the work).
    for (const Case c : {Case{16, 12, 64, 40}, Case{200, 100, 37, 23}, Case{50, 20, 120, 7},
                         Case{1, 9, 5, 30}, Case{40000, 2, 50, 3}}) {
        const Bitmap32 src = rampPicture(c.sw, c.sh);
        const double xScale = c.sw > 1 ? 255.0 / (c.sw - 1) : 0;
        const double yScale = c.sh > 1 ? 255.0 / (c.sh - 1) : 0;
        Bitmap32 dst(c.dw, c.dh);
        stretchBilinear(dst, dst.bounds(), src);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const Pixel p = dst.pixel(x, y);
                ASSERT_NEAR(redOf(p), samplePosition(x, c.sw, c.dw) * xScale, 1.5)
                    << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh << " at " << x << ","
                    << y;
                ASSERT_NEAR(greenOf(p), samplePosition(y, c.sh, c.dh) * yScale, 1.5);
                ASSERT_EQ(blueOf(p), 77u);
                ASSERT_EQ(alphaOf(p), 255u);
            }
    }
}

TEST(StretchBilinear, SameSizeIsAnExactCopy) {
    const Bitmap32 src = rampPicture(31, 17);
    Bitmap32 dst(31, 17);
    stretchBilinear(dst, dst.bounds(), src);
    EXPECT_EQ(dst, src);
}

TEST(StretchBilinear, ClippedPartMatchesTheWhole) {
    const Bitmap32 src = rampPicture(40, 30);
    Bitmap32 whole(100, 80);
    stretchBilinear(whole, whole.bounds(), src);
    // The same stretch onto a smaller bitmap, shifted so that it sticks out on all sides.
    Bitmap32 part(50, 40);
    part.fill(0);
    stretchBilinear(part, {-30, -20, 70, 60}, src);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(part.pixel(x, y), whole.pixel(x + 30, y + 20));
    // Outside the target rectangle nothing is touched.
    Bitmap32 small(10, 10);
    small.fill(5);
    stretchBilinear(small, {2, 3, 6, 5}, src);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(small.pixel(x, y) == 5, !(x >= 2 && x < 6 && y >= 3 && y < 5));
}

TEST(Colour, PackageColoursConvertToPixels) {
    EXPECT_EQ(colourToPixel(0x00332211), argb(255, 0x11, 0x22, 0x33));
    EXPECT_EQ(colourToPixel(0x000000FF, 0), argb(0, 255, 0, 0));
    // A system colour by its index in the lowest byte; the middle bytes do not matter.
    EXPECT_EQ(colourToPixel(0x80000005), argb(255, 255, 255, 255));
    EXPECT_EQ(colourToPixel(0x8000000F), argb(255, 192, 192, 192));
    EXPECT_EQ(colourToPixel(0x800000FF), kOpaqueBlack);
    EXPECT_EQ(colourToPixel(kNoColour), argb(255, 255, 255, 255));
}

}  // namespace
}  // namespace glimmora::test
