// TSlide and TFold on their own: the cases the whole-effect tests do not reach.

#include "trans/moving_rects.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

// The offset moves before the rectangles are taken: the first step is at -100 + 25 = -75, so
// source columns 75 to 100 land on 0 to 25.
TEST(TSlide, FromTheLeftShowsGrowingRightParts) {
    const Bitmap32 picture(100, 10);
    TSlide s;
    s.Init({.region = {0, 0, 100, 10}, .x0 = -100, .dx = 25.0, .steps = 4}, picture);
    const Rect expectedDest[] = {{0, 0, 25, 10}, {0, 0, 50, 10}, {0, 0, 75, 10}, {0, 0, 100, 10}};
    const Rect expectedSrc[] = {
        {75, 0, 100, 10}, {50, 0, 100, 10}, {25, 0, 100, 10}, {0, 0, 100, 10}};
    for (int i = 0; i < 4; ++i) {
        // Step tells whether more steps remain, so the fourth returns false although it still sets
        // its rectangles.
        EXPECT_EQ(s.Step(), i < 3);
        EXPECT_EQ(s.DestRect, expectedDest[i]);
        EXPECT_EQ(s.SrcRect, expectedSrc[i]);
    }
    // Used up: nothing changes any more.
    EXPECT_FALSE(s.Step());
    EXPECT_EQ(s.DestRect, expectedDest[3]);
}

TEST(TSlide, OutsideItsHomeRegionPaintsNothingButCounts) {
    const Bitmap32 picture(100, 10);
    TSlide s;
    // The first step reaches offset -290, so the region would lie at -290 to -190, clear of its
    // home at 0 to 100.
    s.Init({.region = {0, 0, 100, 10}, .x0 = -300, .dx = 10.0, .steps = 3}, picture);
    EXPECT_TRUE(s.Step());
    EXPECT_EQ(s.DestRect, Rect{});
    EXPECT_EQ(s.SrcRect, Rect{});
    EXPECT_EQ(s.Steps, 2);
}

TEST(TFold, NegativeExtentIsNormalisedAndClipped) {
    const Bitmap32 picture(50, 20);
    TFold f;
    f.Init({.x = 10, .y = 5, .rw = -30, .rh = 10, .steps = 2},
           picture);  // reaches from x = -20 to 10
    EXPECT_TRUE(f.Step());
    EXPECT_EQ(f.Rect1, (Rect{0, 5, 10, 15}));
    // Equal rectangles mean the fold uncovers the picture in place, without shifting it.
    EXPECT_EQ(f.Rect2, f.Rect1);
}

TEST(TFold, MovesAfterTakingItsRectangle) {
    const Bitmap32 picture(50, 20);
    TFold f;
    f.Init({.rw = 10, .rh = 20, .steps = 5, .dx = 10}, picture);
    f.Step();
    EXPECT_EQ(f.Rect1, (Rect{0, 0, 10, 20}));
    // The rectangle was taken at X = 0 and only then did X move, the reverse of a slide's order.
    EXPECT_DOUBLE_EQ(f.X, 10);
}

TEST(TFold, WhollyOutsideThePictureIsEmpty) {
    const Bitmap32 picture(50, 20);
    TFold f;
    f.Init({.x = -100, .rw = 10, .rh = 20, .steps = 5, .dx = 10}, picture);
    // An empty rectangle does not end the fold: later steps may still bring it into the picture.
    EXPECT_TRUE(f.Step());
    EXPECT_EQ(f.Rect1, Rect{});
}

TEST(TFold, WithoutStepsNeverPaints) {
    const Bitmap32 picture(50, 20);
    TFold f;
    f.Init({.rw = 10, .rh = 20, .steps = 0, .dx = 10}, picture);
    EXPECT_FALSE(f.Step());
    EXPECT_EQ(f.Rect1, Rect{});
    // With no steps left, X must not move either.
    EXPECT_DOUBLE_EQ(f.X, 0);
}

}  // namespace
}  // namespace glimmora::test
