/*
 * Checks pixel operations that change a Bitmap32 in place: mirroring, flipping, grayscale, keying
 * out a GIF colour and flattening onto black. Each test sets up a small bitmap, runs one operation
 * and compares exact pixels, so rounding and the treatment of alpha are part of what is fixed
 * here. The mirror and flip test relies on a picture whose colours encode their coordinates, which
 * lets a result pixel tell where it came from.
 */
#include "picture/picture_flags.h"

#include <gtest/gtest.h>

#include "picture/gif_key_out.h"
#include "picture/picture_bitmap.h"

namespace glimmora::test {
namespace {

// Every pixel names its own position: x in the low byte, y in the next.
Bitmap32 coordinatePicture(int w, int h) {
    Bitmap32 b(w, h);
    // Each coordinate has one colour byte, so positions stay distinct up to 256 pixels a side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, argb(255, 0, y, x));
    return b;
}

TEST(ApplyPictureFlags, MirrorAndFlipMoveEveryPixel) {
    struct Case {
        uint32_t flags;
        bool mirrored, flipped;
    };
    // Odd and even sizes both: the middle row and column must stay put.
    for (int h : {4, 5})
        for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
            Bitmap32 b = coordinatePicture(7, h);
            ApplyPictureFlags(b, c.flags);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 7; ++x) {
                    // Seven columns make column 0 read from 6 while column 3 reads from itself.
                    // With h = 5 row 2 stays in place; with h = 4 rows 1 and 2 swap. Flag value 3
                    // combines both moves.
                    const int fromX = c.mirrored ? 6 - x : x;
                    const int fromY = c.flipped ? h - 1 - y : y;
                    ASSERT_EQ(b.pixel(x, y), argb(255, 0, fromY, fromX))
                        << "flags " << c.flags << " at " << x << "," << y;
                }
        }
}

TEST(ToGrayscale, WeightsBlueThreeTenthsAndRoundsHalvesToEven) {
    struct Case {
        Pixel in;
        uint32_t gray;
    };
    // Green has the remaining weight of 0.6. The two halves near zero pin the rounding: 2 * 0.1 +
    // 1 * 0.3 = 0.5 goes down to the even 0, and 12 * 0.1 + 0.3 = 1.5 goes up to the even 2.
    const Case cases[] = {
        {argb(255, 0, 0, 255), 76},                                  // 76.5 -> 76 (blue weighs 0.3)
        {argb(255, 255, 0, 0), 26},                                  // 25.5 -> 26 (red weighs 0.1)
        {argb(255, 0, 255, 0), 153},                                 // 153
        {argb(255, 2, 0, 1), 0},                                     // 0.5 -> 0
        {argb(255, 12, 0, 1), 2},                                    // 1.5 -> 2
        {argb(255, 255, 255, 255), 255}, {argb(7, 10, 20, 30), 22},  // 3 + 12 + 1 = 22; alpha kept
    };
    Bitmap32 b(int(std::size(cases)), 1);
    for (size_t i = 0; i < std::size(cases); ++i) b.setPixel(int(i), 0, cases[i].in);
    ApplyPictureFlags(b, kPictureFlagGrayscale);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint32_t g = cases[i].gray;
        EXPECT_EQ(b.pixel(int(i), 0), argb(alphaOf(cases[i].in), g, g, g)) << i;
    }
}

TEST(KeyOutGifColour, OnlyExactMatchesBecomeTransparentBackdropColour) {
    Bitmap32 b(3, 1);
    b.setPixel(0, 0, argb(255, 0x11, 0x22, 0x33));
    b.setPixel(1, 0, argb(255, 0x11, 0x22, 0x34));
    b.setPixel(2, 0, argb(254, 0x11, 0x22, 0x33));  // not opaque: not the same pixel
    // Package colours have red in the lowest byte.
    KeyOutGifColour(b, 0x00332211, 0x00030201);
    // The key 0x00332211 means red 0x11, green 0x22, blue 0x33, and 0x00030201 likewise becomes
    // (1, 2, 3). A match takes the backdrop's colour along with alpha 0.
    EXPECT_EQ(b.pixel(0, 0), argb(0, 1, 2, 3));
    EXPECT_EQ(b.pixel(1, 0), argb(255, 0x11, 0x22, 0x34));
    EXPECT_EQ(b.pixel(2, 0), argb(254, 0x11, 0x22, 0x33));
}

TEST(FlattenOntoBlack, TranslucentColoursDarkenByTheirAlpha) {
    Bitmap32 b(4, 1);
    b.setPixel(0, 0, argb(255, 10, 20, 30));
    b.setPixel(1, 0, argb(128, 255, 100, 1));
    b.setPixel(2, 0, argb(0, 255, 255, 255));
    b.setPixel(3, 0, argb(1, 255, 128, 0));
    flattenOntoBlack(b);
    EXPECT_EQ(b.pixel(0, 0), argb(255, 10, 20, 30));
    EXPECT_EQ(b.pixel(1, 0), argb(255, 128, 50, 1));  // 255*128/255, 100*128/255 = 50.2
    // Alpha 0 discards the white stored beneath it, and the result is opaque like the others.
    EXPECT_EQ(b.pixel(2, 0), kOpaqueBlack);
    // Rounding is to the nearest value: truncation would turn 0.502 into 0 instead of 1.
    EXPECT_EQ(b.pixel(3, 0), argb(255, 1, 1, 0));  // 128/255 = 0.502
}

}  // namespace
}  // namespace glimmora::test
