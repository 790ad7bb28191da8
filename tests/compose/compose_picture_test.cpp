#include "compose/compose_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/stretch.h"

namespace glimmora::test {
namespace {

constexpr Pixel kBackdrop = argb(255, 0, 0, 200);
constexpr Pixel kRed = argb(255, 250, 0, 0);

Bitmap32 filled(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

TEST(ComposePicture, OpaquePictureFillsOnlyItsRectangle) {
    // Alphas that differ from pixel to pixel must not change the colours.
    Bitmap32 picture(20, 10), opaquePicture(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            picture.setPixel(x, y, argb((x * 37 + y * 11) & 0xFF, x * 10, y * 20, 5));
            opaquePicture.setPixel(x, y, argb(255, x * 10, y * 20, 5));
        }
    const Bitmap32 untouched = picture;
    Bitmap32 target = filled(50, 40, kBackdrop);
    const Rect r{-10, 5, 40, 30};  // sticks out on the left
    ComposePicture(picture, target, r, true, nullptr);
    // resetAlpha: inside R it is the plain stretch of the picture made opaque,
    // and the picture itself is left as it was.
    EXPECT_TRUE(
        std::equal(picture.bits(), picture.bits() + picture.pixelCount(), untouched.bits()));
    Bitmap32 expected(50, 25);
    stretchBilinear(expected, expected.bounds(), opaquePicture);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(target.pixel(x, y),
                      r.contains(x, y) ? expected.pixel(x + 10, y - 5) : kBackdrop)
                << x << "," << y;
}

TEST(ComposePicture, TransparentGifPixelsShowTheBackdrop) {
    // A GIF after its transparent colour was keyed out: alpha 0 in the middle.
    Bitmap32 picture = filled(3, 3, kRed);
    picture.setPixel(1, 1, argb(0, 0, 0, 200));
    Bitmap32 target = filled(5, 5, argb(255, 9, 9, 9));
    ComposePicture(picture, target, {1, 1, 4, 4}, false, nullptr);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 4;
            const Pixel expected = !inside            ? argb(255, 9, 9, 9)
                                   : x == 2 && y == 2 ? argb(255, 9, 9, 9)
                                                      : kRed;
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(ComposePicture, MaskBlueBecomesOpacityOverTheRectangle) {
    Bitmap32 picture = filled(4, 4, kRed);
    // A 2x1 mask, white then black, stretched over an 8x4 rectangle.
    Bitmap32 mask(2, 1);
    mask.setPixel(0, 0, argb(255, 0, 0, 255));
    mask.setPixel(1, 0, argb(255, 255, 255, 0));  // only blue counts: this is black
    Bitmap32 target = filled(10, 4, kBackdrop);
    ComposePicture(picture, target, {1, 0, 9, 4}, true, &mask);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(target.pixel(0, y), kBackdrop);
        EXPECT_EQ(target.pixel(1, y), kRed);  // mask columns clamp to white
        EXPECT_EQ(target.pixel(2, y), kRed);
        EXPECT_EQ(target.pixel(7, y), kBackdrop);  // clamp to black
        EXPECT_EQ(target.pixel(8, y), kBackdrop);
        EXPECT_EQ(target.pixel(9, y), kBackdrop);
        // In between, red rises and blue falls monotonically from right to left.
        for (int x = 3; x <= 6; ++x) {
            EXPECT_GT(redOf(target.pixel(x, y)), redOf(target.pixel(x + 1, y))) << x;
            EXPECT_LT(blueOf(target.pixel(x, y)), blueOf(target.pixel(x + 1, y))) << x;
            EXPECT_NEAR(redOf(target.pixel(x, y)) / 250.0 + blueOf(target.pixel(x, y)) / 200.0, 1.0,
                        0.02);
        }
    }
}

TEST(ComposePicture, GrayMaskHalfBlendsAndEmptyMaskHidesThePicture) {
    Bitmap32 picture = filled(2, 2, kRed);
    const Bitmap32 gray = filled(1, 1, argb(255, 0, 0, 128));
    Bitmap32 target = filled(2, 2, kBackdrop);
    ComposePicture(picture, target, {0, 0, 2, 2}, true, &gray);
    EXPECT_EQ(target.pixel(1, 1), argb(255, 125, 0, 100));  // 250*128/255, 200*127/255

    const Bitmap32 empty;  // a mask that failed to load
    target.fill(kBackdrop);
    ComposePicture(picture, target, {0, 0, 2, 2}, true, &empty);
    EXPECT_EQ(target, filled(2, 2, kBackdrop));
}

TEST(ApplyMask, AlphaFromBlueTransparentBeyondTheMask) {
    Bitmap32 layer = filled(3, 2, argb(17, 1, 2, 3));
    Bitmap32 mask(2, 1);
    mask.setPixel(0, 0, argb(255, 200, 100, 40));
    mask.setPixel(1, 0, argb(0, 0, 0, 255));
    ApplyMask(layer, mask);
    EXPECT_EQ(layer.pixel(0, 0), argb(40, 1, 2, 3));
    EXPECT_EQ(layer.pixel(1, 0), argb(255, 1, 2, 3));
    EXPECT_EQ(layer.pixel(2, 0), argb(0, 1, 2, 3));
    EXPECT_EQ(layer.pixel(0, 1), argb(0, 1, 2, 3));
}

}  // namespace
}  // namespace glimmora::test
